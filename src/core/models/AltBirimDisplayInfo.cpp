#include "core/models/AltBirimDisplayInfo.h"

namespace tavrin {

AltBirimDisplayInfo::AltBirimDisplayInfo(QString altBirim, double price, QString currency)
    : m_altBirim(std::move(altBirim))
    , m_price(price)
    , m_currency(std::move(currency)) {}

} // namespace tavrin
