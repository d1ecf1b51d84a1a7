#pragma once

#include <QStringList>
#include <cstdint>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tavrin {

// Deterministic sample catalogues of Turkish store products: the sample accounts and companies, their
// parameters, `count` products of company 1 and a few for the other companies. The same seed and count always
// give the same bytes. Products are written one per line, so even a million never sit in memory together.
class CatalogGenerator {
public:
    static constexpr std::uint32_t defaultSeed = 20261215;

    explicit CatalogGenerator(std::uint32_t seed = defaultSeed);

    void write(std::ostream& out, int count);
    // The picture files that product "documents" point at, below "items/".
    static QStringList pictureNames();
    // A 13-digit EAN code: the 12 given digits and their check digit.
    static std::string ean13(const std::string& twelveDigits);

private:
    nlohmann::ordered_json product(int id, int company, int index);
    nlohmann::ordered_json alternateUnits(int productId, int company, int index, const std::string& unit,
                                          double price);
    std::string nextBarcode();
    QByteArray salt();
    std::uint32_t next();

    std::uint32_t m_state;
    std::uint64_t m_barcodeCounter = 0;
    int m_altUnitId = 0;
    int m_documentId = 0;
};

} // namespace tavrin
