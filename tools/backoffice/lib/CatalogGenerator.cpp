/*
 * Builds a sample catalogue from fixed tables and a seeded number sequence and streams it as JSON
 * text. write emits companies, users and parameters, then asks product for one record at a time,
 * and product calls alternateUnits for goods sold in packs. Salts and prices draw on the number
 * sequence, while barcodes, document ids and unit ids come from running counters. The output
 * therefore depends on the order of these calls: adding or moving one shifts the values after it,
 * and a second write on the same object continues the sequences.
 */
#include "CatalogGenerator.h"

#include "PasswordHash.h"
#include "ProductStore.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

namespace tavrin {

namespace {

using Json = nlohmann::ordered_json;

struct Item {
    const char* name;
    // Smallest first and at most three, because variants has three price factors.
    std::vector<const char*> sizes;
    // Base price of the first size, in the category's currency.
    double price;
};

struct Category {
    int id;
    const char* name;
    // File name alone; product puts "items/" in front of it for the document url.
    const char* picture;
    const char* unit;
    const char* tax;
    const char* currency; // "TL" for most; imported goods are priced in USD or EUR
    bool packs;           // sold also by the case or the pack
    std::vector<Item> items;
};

// Built on first use and kept until the program ends, which the pointers stored in Variant rely
// on.
const std::vector<Category>& categories() {
    static const std::vector<Category> all{
        {1,
         "Süt Ürünleri",
         "sut.png",
         "Adet",
         "10",
         "TL",
         true,
         {{"Tam Yağlı Süt", {"200 ml", "500 ml", "1 L"}, 11},
          {"Süzme Yoğurt", {"500 g", "1 kg"}, 45},
          {"Beyaz Peynir", {"500 g", "1 kg"}, 120},
          {"Kaşar Peyniri", {"400 g", "700 g"}, 165},
          {"Ayran", {"200 ml", "1 L"}, 12},
          {"Tereyağı", {"250 g", "500 g"}, 140},
          {"Çilekli Kefir", {"500 ml"}, 38}}},
        {2,
         "Temel Gıda",
         "makarna.png",
         "Paket",
         "1",
         "TL",
         true,
         {{"Baldo Pirinç", {"1 kg", "2,5 kg"}, 78},
          {"Kırmızı Mercimek", {"1 kg"}, 55},
          {"Pilavlık Bulgur", {"1 kg", "2 kg"}, 34},
          {"Burgu Makarna", {"500 g"}, 17.5},
          {"Spagetti Makarna", {"500 g"}, 17.5},
          {"Buğday Unu", {"1 kg", "5 kg"}, 29},
          {"Toz Şeker", {"1 kg", "3 kg"}, 39},
          {"Domates Salçası", {"830 g"}, 62},
          {"Ayçiçek Yağı", {"1 L", "5 L"}, 85},
          {"Sızma Zeytinyağı", {"1 L"}, 320},
          {"Çiçek Balı", {"460 g"}, 210},
          {"Vişne Reçeli", {"380 g"}, 58},
          {"Gemlik Siyah Zeytin", {"500 g"}, 115},
          {"Nohut", {"1 kg"}, 60},
          {"Kuru Fasulye", {"1 kg"}, 72}}},
        {3,
         "İçecek",
         "su.png",
         "Adet",
         "20",
         "TL",
         true,
         {{"Doğal Kaynak Suyu", {"0,5 L", "1,5 L", "5 L"}, 7},
          {"Doğal Maden Suyu", {"200 ml"}, 8.5},
          {"Gazoz", {"1 L"}, 22},
          {"Kola", {"1 L", "2,5 L"}, 35},
          {"Acılı Şalgam Suyu", {"1 L"}, 30},
          {"Vişne Nektarı", {"1 L"}, 42},
          {"Portakal Suyu", {"1 L"}, 48},
          {"Şeftalili Soğuk Çay", {"330 ml"}, 18},
          {"Limonata", {"1 L"}, 36}}},
        {4,
         "Çay ve Kahve",
         "cay.png",
         "Paket",
         "1",
         "TL",
         true,
         {{"Dökme Siyah Çay", {"500 g", "1 kg"}, 95},
          {"Bergamotlu Bardak Poşet Çay", {"100'lü"}, 110},
          {"Türk Kahvesi", {"100 g"}, 48},
          {"Filtre Kahve", {"250 g"}, 130},
          {"Ihlamur", {"20'li"}, 35},
          {"Yeşil Çay", {"20'li"}, 40}}},
        {5,
         "Atıştırmalık",
         "biskuvi.png",
         "Adet",
         "10",
         "TL",
         true,
         {{"Kakaolu Bisküvi", {"150 g"}, 14},
          {"Sütlü Çikolata", {"80 g"}, 25},
          {"Güllü Lokum", {"250 g"}, 65},
          {"Kavrulmuş Fındık", {"200 g"}, 110},
          {"Sarı Leblebi", {"250 g"}, 45},
          {"Baharatlı Patates Cipsi", {"110 g"}, 32},
          {"Fıstıklı Gofret", {"36 g"}, 9.5}}},
        {6,
         "Fırın",
         "ekmek.png",
         "Adet",
         "1",
         "TL",
         false,
         {{"Tam Buğday Ekmeği", {"500 g"}, 17.5},
          {"Susamlı Simit", {"1 adet"}, 10},
          {"Çavdar Ekmeği", {"400 g"}, 22},
          {"Galeta", {"200 g"}, 24}}},
        {7,
         "Temizlik",
         "deterjan.png",
         "Adet",
         "20",
         "TL",
         true,
         {{"Toz Çamaşır Deterjanı", {"4 kg", "7 kg"}, 240},
          {"Sıvı Bulaşık Deterjanı", {"750 ml", "1,5 L"}, 55},
          {"Çam Kokulu Yüzey Temizleyici", {"2,5 L"}, 75},
          {"Çamaşır Suyu", {"3,5 L"}, 48},
          {"Dağ Esintisi Yumuşatıcı", {"1,5 L"}, 68},
          {"Cam Temizleyici", {"500 ml"}, 38},
          {"Kireç Çözücü", {"750 ml"}, 64}}},
        {8,
         "Kağıt Ürünleri",
         "kagit.png",
         "Paket",
         "20",
         "TL",
         true,
         {{"Tuvalet Kağıdı", {"24'lü", "32'li"}, 185},
          {"Kağıt Havlu", {"6'lı"}, 92},
          {"Islak Mendil", {"90'lı"}, 28},
          {"Peçete", {"100'lü"}, 22}}},
        {9,
         "Kişisel Bakım",
         "sabun.png",
         "Adet",
         "20",
         "TL",
         false,
         {{"Zeytinyağlı Sabun", {"4x75 g"}, 45},
          {"Kepeğe Karşı Şampuan", {"500 ml"}, 98},
          {"Naneli Diş Macunu", {"75 ml"}, 52},
          {"Gül Kokulu Sıvı Sabun", {"1,5 L"}, 60},
          {"Okyanus Duş Jeli", {"500 ml"}, 85},
          {"Tıraş Köpüğü", {"200 ml"}, 75}}},
        {10,
         "İthal Ürünler",
         "ithal.png",
         "Adet",
         "20",
         "EUR",
         false,
         {{"Parmesan Peyniri", {"200 g"}, 6.9},
          {"Füme Norveç Somonu", {"100 g"}, 5.5},
          {"Akçaağaç Şurubu", {"250 ml"}, 8.25},
          {"Espresso Kapsül", {"10'lu"}, 4.8},
          {"Yer Fıstığı Ezmesi", {"340 g"}, 5.4},
          {"Belçika Çikolatası", {"100 g"}, 3.75}}},
        {11,
         "Meyve ve Sebze",
         "meyve.png",
         "Kg",
         "1",
         "TL",
         false,
         {{"Amasya Elması", {"1 kg"}, 35},
          {"Muz", {"1 kg"}, 55},
          {"Domates", {"1 kg"}, 28},
          {"Salatalık", {"1 kg"}, 24},
          {"Kuru Soğan", {"1 kg"}, 18},
          {"Patates", {"1 kg"}, 20},
          {"Limon", {"1 kg"}, 32}}},
        {12,
         "Et ve Şarküteri",
         "sucuk.png",
         "Paket",
         "1",
         "TL",
         false,
         {{"Kasap Sucuk", {"250 g"}, 145},
          {"Dana Jambon", {"100 g"}, 48},
          {"Hindi Füme", {"150 g"}, 62},
          {"Çemenli Pastırma", {"100 g"}, 180},
          {"Köy Yumurtası", {"10'lu", "30'lu"}, 75}}},
    };
    return all;
}

const std::vector<const char*> brands{"Doğa Vadisi", "Kuzeyli", "Öztaş",   "Çınaraltı",
                                      "İnci Köy",    "Ilgaz",   "Güneşli", "Şölen"};

// One item in one size, the unit product works with. The pointers lead into the table of
// categories and own nothing.
struct Variant {
    const Category* category;
    const Item* item;
    const char* size;
    double priceFactor; // sizes are listed smallest first; larger ones cost more
};

const std::vector<Variant>& variants() {
    static const std::vector<Variant> all = [] {
        std::vector<Variant> out;
        for (const Category& category : categories()) {
            for (const Item& item : category.items) {
                // Indexed by the position of the size: milk at 11 gives 11, 20.35 and 37.4 for its
                // three sizes. A fourth size would read past the end.
                const double factors[] = {1.0, 1.85, 3.4};
                for (std::size_t i = 0; i < item.sizes.size(); ++i) {
                    out.push_back({&category, &item, item.sizes[i], factors[i]});
                }
            }
        }
        return out;
    }();
    return all;
}

// Turkish decimal comma, two decimals; whole amounts sometimes without decimals.
std::string priceText(double value, bool plainWhole) {
    // Rounding to whole cents first keeps binary fractions out of the text: 17.5 becomes 1750 and
    // then "17,50". Meant for amounts of zero or more, as a minus sign would show up in both
    // parts.
    const long cents = std::lround(value * 100.0);
    char buffer[32];
    if (plainWhole && cents % 100 == 0) {
        std::snprintf(buffer, sizeof buffer, "%ld", cents / 100);
    } else {
        std::snprintf(buffer, sizeof buffer, "%ld,%02ld", cents / 100, cents % 100);
    }
    return buffer;
}

// Prices end in ,00 ,25 ,50 or ,75 like shelf prices do.
double shelfPrice(double value) {
    // Rounds to the nearest quarter: 9.35 times 4 is 37.4, rounded 37, so 9.25. The lower bound
    // keeps a tiny price from becoming zero.
    return std::max(0.25, std::round(value * 4.0) / 4.0);
}

// The company ids 1 to 3 are the ones the users, parameters and products refer to. In the nested
// braces, a list of pairs that start with a string becomes an object and the extra pair of braces
// around it an array; the company without branches needs an explicit empty array.
Json sampleCompanies() {
    return Json::array({
        {{"id", 1},
         {"name", "Tavrin Demo Gıda A.Ş."},
         {"sube", {{{"id", 1}, {"sube", "Kadıköy Şubesi"}, {"name", "Kadıköy"}}}}},
        {{"id", 2},
         {"name", "Anadolu Market Ltd. Şti."},
         {"sube",
          {{{"id", 2}, {"sube", "Çankaya Şubesi"}, {"name", "Çankaya"}},
           {{"id", 3}, {"sube", "Keçiören Şubesi"}, {"name", "Keçiören"}}}}},
        {{"id", 3}, {"name", "Ege Toptan Gıda"}, {"sube", Json::array()}},
    });
}

// Ids run on over the rows: two for each of the three companies, then 7 for the branch row. A null
// subeid marks a row for the company as a whole.
Json sampleParameters() {
    Json list = Json::array();
    int id = 1;
    for (int company : {1, 2, 3}) {
        list.push_back({{"id", id++},
                        {"firmaid", company},
                        {"subeid", nullptr},
                        {"kod", "6-6"},
                        {"deger", "1"},
                        {"aciklama", "Aktif satış fiyatı seviyesi (1-5)"}});
        list.push_back({{"id", id++},
                        {"firmaid", company},
                        {"subeid", nullptr},
                        {"kod", "2-1"},
                        {"deger", "TL"},
                        {"aciklama", "Varsayılan para birimi"}});
    }
    // A branch's own value wins over its company's.
    list.push_back({{"id", id++},
                    {"firmaid", 2},
                    {"subeid", 3},
                    {"kod", "6-6"},
                    {"deger", "1"},
                    {"aciklama", "Keçiören şubesi fiyat seviyesi"}});
    return list;
}

} // namespace

// Zero is replaced because xorshift maps zero to zero and would repeat it forever. Seeds 0 and 1
// thus give the same catalogue.
CatalogGenerator::CatalogGenerator(std::uint32_t seed)
    : m_state(seed == 0 ? 1 : seed) {}

std::uint32_t CatalogGenerator::next() {
    // xorshift32: the same sequence on every platform and library.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // A nonzero state stays nonzero. From state 1 the three steps give 8193, 8193 and 270369.
    return m_state;
}

// Appends the check digit to twelve digits, weighted 1 and 3 in turn from the left. For
// 869001000000 the sum is 8 + 18 + 9 + 3 = 38, so the digit is 2. The outer modulo turns 10 into 0
// when the sum is a multiple of ten. Shorter input would be read past its digits.
std::string CatalogGenerator::ean13(const std::string& twelveDigits) {
    int sum = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        sum += (twelveDigits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    }
    return twelveDigits + static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Four words make 16 bytes. They come from the same sequence as the prices, so the two users'
// salts use up eight numbers before the first product.
QByteArray CatalogGenerator::salt() {
    QByteArray bytes;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t word = next();
        bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    return bytes;
}

std::string CatalogGenerator::nextBarcode() {
    char digits[16];
    // "869" and nine padded digits make the twelve that ean13 expects; the first number for a
    // counter of 0 is 869001000000.
    std::snprintf(digits, sizeof digits, "869%09llu",
                  static_cast<unsigned long long>(1000000 + m_barcodeCounter++));
    return ean13(digits);
}

// One name per category, in table order. fromLatin1 is enough because these names are plain ASCII.
QStringList CatalogGenerator::pictureNames() {
    QStringList names;
    for (const Category& category : categories()) {
        names << QString::fromLatin1(category.picture);
    }
    return names;
}

void CatalogGenerator::write(std::ostream& out, int count) {
    Json users = Json::array();
    // The sign-in "demo" belongs to one company and "multi" to two, so both cases can be tried.
    // Passwords are written as PasswordHash output, with a fresh salt each.
    users.push_back({{"id", "1"},
                     {"username", "demo"},
                     {"fullname", "Demo Kullanıcı"},
                     {"firmalar", {1}},
                     {"password", PasswordHash::make(QStringLiteral("demo1234"), salt()).toJson()}});
    users.push_back({{"id", "2"},
                     {"username", "multi"},
                     {"fullname", "Çoklu Firma Kullanıcısı"},
                     {"firmalar", {2, 3}},
                     {"password", PasswordHash::make(QStringLiteral("multi1234"), salt()).toJson()}});
    // The outer object is written by hand so that products need not be gathered in one tree. The
    // four keys must match those CatalogFile::load reads.
    out << "{\n\"firmalar\": " << sampleCompanies().dump() << ",\n\"users\": " << users.dump()
        << ",\n\"parameters\": " << sampleParameters().dump() << ",\n\"products\": [\n";
    // `count` is the number for company 1; companies 2 and 3 get up to 40 each. A count of 100
    // gives 180 products: indexes 0 to 99, 100 to 139 and 140 to 179.
    const int others = std::min(count, 40);
    const int total = count + 2 * others;
    for (int i = 0; i < total; ++i) {
        const int company = i < count ? 1 : (i < count + others ? 2 : 3);
        // Ids start at 1 and run on across companies. The last record gets no comma, since JSON
        // forbids a trailing one.
        out << product(i + 1, company, i).dump() << (i + 1 < total ? ",\n" : "\n");
    }
    out << "]\n}\n";
}

nlohmann::ordered_json CatalogGenerator::product(int id, int company, int index) {
    // Wraps around, so any count of products can be made from the fixed table.
    const Variant& variant = variants()[static_cast<std::size_t>(index) % variants().size()];
    const Category& category = *variant.category;
    const char* brand = brands[(static_cast<std::size_t>(index) / variants().size() + index) % brands.size()];
    // The draw gives a factor from 0.85 to 1.15 in steps of 0.01. At 1.00, the 500 ml milk goes
    // from 20.35 to 20.25 on the quarter grid.
    const double price =
        shelfPrice(variant.item->price * variant.priceFactor * (0.85 + (next() % 31) / 100.0));
    const bool imported = std::string(category.currency) != "TL";
    // Imported goods alternate by index between EUR and USD, whatever the table names. Among the
    // others, an index divisible by 13 gets "TRY" in place of "TL", so readers meet both
    // spellings.
    const std::string currency =
        imported ? (index % 2 == 0 ? "EUR" : "USD") : (index % 13 == 0 ? "TRY" : "TL");
    char itemNumber[24];
    std::snprintf(itemNumber, sizeof itemNumber, "STK-%06d", id);

    Json p = Json::object();
    p["id"] = id;
    p["name"] = std::string(brand) + " " + variant.item->name + " " + variant.size;
    p["unit"] = category.unit;
    const double factors[] = {1.0, 0.95, 0.9, 0.85, 0.8};
    const char* priceKeys[] = {"sales_price", "sales_price2", "sales_price3", "sales_price4", "sales_price5"};
    const char* currencyKeys[] = {"fiyatkur", "fiyatkur2", "fiyatkur3", "fiyatkur4", "fiyatkur5"};
    for (int tier = 0; tier < 5; ++tier) {
        // The fifth level is null for odd indexes, price and currency together. The others fall by
        // five percent of the base price per level and are rounded again: 20.25 gives 19.25 at the
        // second.
        const bool present = tier < 4 || index % 2 == 0;
        p[priceKeys[tier]] =
            present ? Json(priceText(shelfPrice(price * factors[tier]), index % 11 == 0)) : Json();
        p[currencyKeys[tier]] = present ? Json(currency) : Json();
    }
    p["item_number"] = itemNumber;
    p["sales_tax"] = category.tax;
    p["purchase_tax"] = category.tax;
    p["type"] = "Stok";
    p["negative_stock"] = "0";
    p["status"] = "1";
    p["barkod"] = nextBarcode();
    p["barkod2"] = index % 4 == 1 ? Json(nextBarcode()) : Json();
    // Puts two barcodes into one field, separated by a comma and a space, for indexes such as 3
    // and 10.
    if (index % 7 == 3) {
        const std::string first = nextBarcode(); // two statements: the order of evaluation must be fixed
        p["barkod3"] = first + ", " + nextBarcode();
    } else {
        p["barkod3"] = nullptr;
    }
    p["urungrubu"] = category.name;
    p["grupid"] = std::to_string(category.id);
    p["firmaid"] = company;
    p["marka_isim"] = brand;
    p["hizli_satis"] = "0";
    p["altbirim"] = category.packs ? alternateUnits(id, company, index, category.unit, price) : Json::array();
    // Seven of ten indexes get a picture. The counter advances in that branch alone, so document
    // ids have no gaps.
    p["documents"] =
        index % 10 < 7
            ? Json::array({{{"id", ++m_documentId}, {"url", std::string("items/") + category.picture}}})
            : Json::array();
    return ProductStore::normalized(p);
}

// Returns up to two packs, or an empty array if the index is divisible by neither 3 nor 5. Index
// 15 gets both. `price` is the rounded first-level price of the product.
nlohmann::ordered_json CatalogGenerator::alternateUnits(int productId, int company, int index,
                                                        const std::string& unit, double price) {
    Json units = Json::array();
    auto add = [&](const char* name, int multiplier, bool ownPrice, std::string code) {
        Json u = Json::object();
        u["id"] = std::to_string(++m_altUnitId);
        u["item_id"] = std::to_string(productId);
        u["firmaid"] = std::to_string(company);
        u["ana_birim"] = unit;
        u["alt_birim"] = name;
        u["carpan"] = std::to_string(multiplier);
        // Without its own price a pack is priced as the product price times the multiplier.
        const std::string packPrice = ownPrice ? priceText(shelfPrice(price * multiplier * 0.92), false) : "";
        // The first three levels share one price, eight percent below the plain multiple: a
        // six-pack at 20.25 comes to 111.78, rounded 111.75. Without an own price they hold an
        // empty string; levels 4 and 5 are null either way.
        for (int tier = 1; tier <= 5; ++tier) {
            u["fiyat_" + std::to_string(tier)] = tier <= 3 ? Json(packPrice) : Json();
        }
        for (int tier = 1; tier <= 5; ++tier) {
            // Fixed to "TL", which fits because the categories with `packs` set are all priced in
            // TL.
            u["fiyatkur_" + std::to_string(tier)] = ownPrice && tier <= 3 ? Json("TL") : Json();
        }
        u["barkod"] = nextBarcode();
        u["barkod_kodu"] = std::move(code);
        units.push_back(std::move(u));
    };
    if (index % 3 == 0) {
        // Among multiples of 3, index % 6 != 0 means odd, so the case of 24 has its own price and
        // the case of 12 has not. When the index is divisible by 9 the code is itself a barcode,
        // drawn before the one for "barkod" because arguments are evaluated before the lambda's
        // body runs.
        add("Koli", index % 2 == 0 ? 12 : 24, index % 6 != 0,
            index % 9 == 0 ? nextBarcode() : "KL-" + std::to_string(productId));
    }
    if (index % 5 == 0) {
        add("Paket", 6, index % 10 == 0, "PK-" + std::to_string(productId));
    }
    return units;
}

} // namespace tavrin
