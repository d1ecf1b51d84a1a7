/*
 * Checks the sample catalogue kept in the source tree, the loader that reads it and the generator
 * that makes large ones. The first test reads the JSON directly, so that it can examine barcodes,
 * prices, packs and pictures as they are written. The others pass files through
 * CatalogFile::load() into a new BackofficeState and query the result. Generated and broken files
 * are written to temporary folders, and each must be closed before it is loaded.
 */
#include "BackofficeState.h"
#include "CatalogFile.h"
#include "CatalogGenerator.h"

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace tavrin::test {
namespace {

using Json = nlohmann::ordered_json;

const QString sampleDir = QStringLiteral(TAVRIN_BACKOFFICE_SAMPLE_DIR);

// The first twelve digits are weighted 1, 3, 1, 3 and so on, and the last one brings the sum up to
// a multiple of ten. For 8690000000012 the sum is 8 + 18 + 9 + 3 = 38, so the check digit is 10 -
// 8 = 2.
bool validEan13(const std::string& code) {
    if (code.size() != 13 || code.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += (code[i] - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // The outer % 10 covers a sum that is already a multiple of ten, where 10 - 0 would give 10
    // instead of the digit 0.
    return (10 - sum % 10) % 10 == code[12] - '0';
}

// Splits at commas and trims, so "A, B" gives "A" and "B". An empty text gives no entries, but two
// commas in a row give an empty one, which then fails the barcode check.
std::vector<std::string> listEntries(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');) {
        out.push_back(QString::fromStdString(part).trimmed().toStdString());
    }
    return out;
}

Json readSample() {
    std::ifstream in((sampleDir + "/catalog.json").toStdString());
    return Json::parse(in);
}

TEST(BackofficeSample, CatalogueHasRealisticValidProducts) {
    const Json catalog = readSample();
    const Json& products = catalog["products"];
    ASSERT_GE(products.size(), 300u);

    std::set<std::string> barcodes;
    std::set<int> ids;
    std::string names;
    // These flags and sets gather evidence over the whole catalogue and are checked after the
    // loop, since no single product has to show every variant.
    bool spacedList = false, usd = false, eur = false, decimalComma = false;
    std::set<std::string> packsWithPrice, packsWithout;
    // One set serves main, second, listed and pack barcodes of all products, because a scanned
    // code must lead to a single item. insert().second is false when the code was seen before.
    auto addBarcode = [&](const std::string& code) {
        EXPECT_TRUE(validEan13(code)) << code;
        EXPECT_TRUE(barcodes.insert(code).second) << "duplicate " << code;
    };
    for (const Json& p : products) {
        EXPECT_TRUE(ids.insert(p["id"].get<int>()).second);
        names += p["name"].get<std::string>();
        addBarcode(p["barkod"]);
        if (p["barkod2"].is_string()) {
            addBarcode(p["barkod2"]);
        }
        if (p["barkod3"].is_string()) {
            spacedList = spacedList || p["barkod3"].get<std::string>().find(", ") != std::string::npos;
            for (const std::string& code : listEntries(p["barkod3"])) {
                addBarcode(code);
            }
        }
        usd = usd || p["fiyatkur"] == "USD";
        eur = eur || p["fiyatkur"] == "EUR";
        decimalComma = decimalComma || p["sales_price"].get<std::string>().find(',') != std::string::npos;
        // An empty fiyat_1 means that the pack has no price of its own in that tier, and the
        // pack's name goes into the matching set.
        for (const Json& unit : p["altbirim"]) {
            addBarcode(unit["barkod"]);
            EXPECT_TRUE(unit["carpan"].is_string());
            EXPECT_EQ(unit["item_id"], std::to_string(p["id"].get<int>()));
            (unit["fiyat_1"].get<std::string>().empty() ? packsWithout : packsWithPrice)
                .insert(unit["alt_birim"]);
        }
        for (const Json& document : p["documents"]) {
            const std::string url = document["url"];
            // rfind() with position 0 can match at the very start only, so this tests for the
            // prefix "items/".
            EXPECT_EQ(url.rfind("items/", 0), 0u) << url;
            EXPECT_TRUE(QFileInfo::exists(sampleDir + "/storage/" + QString::fromStdString(url))) << url;
        }
    }
    // The letters are searched as UTF-8 byte sequences in all names joined together, so each has
    // to occur somewhere and not in every name.
    for (const char* letter : {"ğ", "ş", "ı", "İ", "ö", "ç", "ü"}) {
        EXPECT_NE(names.find(letter), std::string::npos) << letter;
    }
    EXPECT_TRUE(spacedList && usd && eur && decimalComma);
    // Both sets must be the same: each kind of pack has to occur at least once with a price and
    // once without.
    EXPECT_EQ(packsWithPrice, (std::set<std::string>{"Koli", "Paket"}));
    EXPECT_EQ(packsWithout, (std::set<std::string>{"Koli", "Paket"}));
}

TEST(BackofficeSample, LoadsWithItsAccountsAndActivePriceTier) {
    BackofficeState state;
    CatalogFile::load(sampleDir + "/catalog.json", state);
    EXPECT_GE(state.products.count(1), 300);
    ASSERT_NE(state.accounts.authenticate("demo", "demo1234"), nullptr);
    // One extra character at the end must be refused, so a matching beginning of the password is
    // not enough.
    EXPECT_EQ(state.accounts.authenticate("demo", "demo12345"), nullptr);
    const UserAccount* multi = state.accounts.authenticate("multi", "multi1234");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->companies, (std::vector<int>{2, 3}));
    for (int company : {1, 2, 3}) {
        // std::nullopt asks for the parameters of the company without choosing a branch.
        const auto parameters = state.parameters.effective(company, std::nullopt);
        ASSERT_FALSE(parameters.empty());
        EXPECT_EQ(parameters.front().kod, "6-6");
        EXPECT_EQ(parameters.front().deger, "1");
    }
}

TEST(BackofficeSample, GeneratorIsDeterministicAndWritesTheCountAsked) {
    auto generate = [](std::uint32_t seed, int count) {
        std::ostringstream out;
        CatalogGenerator(seed).write(out, count);
        return out.str();
    };
    EXPECT_EQ(generate(7, 250), generate(7, 250));
    // A different seed must change the output, which shows that the equality above does not come
    // from the seed being ignored.
    EXPECT_NE(generate(7, 250), generate(8, 250));

    QTemporaryDir dir;
    const QString path = dir.filePath("big.json");
    {
        // The inner block closes the stream, so the whole file is on disk before load() opens it.
        std::ofstream out(path.toStdString());
        CatalogGenerator().write(out, 2500);
    }
    BackofficeState state;
    CatalogFile::load(path, state);
    EXPECT_EQ(state.products.count(1), 2500);
    // The count asked for applies to company 1. The generator writes 40 products for company 2 as
    // well.
    EXPECT_EQ(state.products.count(2), 40);
}

TEST(BackofficeSample, BrokenCataloguesAreRefusedWithTheFileName) {
    QTemporaryDir dir;
    // In order: JSON that ends too early, a top level that is not an object, an id given as text,
    // and a user without a password.
    const std::pair<const char*, const char*> cases[] = {
        {"truncated.json", R"({"products": [{"id": 1})"},
        {"array.json", "[]"},
        {"textid.json", R"({"products": [{"id": "1"}]})"},
        {"nopassword.json", R"({"users": [{"id": "1", "username": "x"}]})"},
    };
    for (const auto& [name, text] : cases) {
        const QString path = dir.filePath(name);
        // The temporary stream is closed at the end of this statement, before the file is loaded.
        std::ofstream(path.toStdString()) << text;
        BackofficeState state;
        try {
            CatalogFile::load(path, state);
            // Reached only if load() returns normally. An exception that is not a
            // std::runtime_error is not caught here and fails the test as well.
            ADD_FAILURE() << name << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    BackofficeState state;
    // This file is never written, so the call covers a path that cannot be opened.
    EXPECT_THROW(CatalogFile::load(dir.filePath("missing.json"), state), std::runtime_error);
}

} // namespace
} // namespace tavrin::test
