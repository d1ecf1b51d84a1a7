// libFuzzer target over every wire-record reader. The first byte picks the reader, the rest is parsed as
// JSON. A record that reads must survive its own writer: re-reading the written JSON gives an equal record
// with the same hash, and writing that again gives the same JSON. A record read from the parse events
// alone (WireEventReader) must be one that WireCodec reads too, and equal to it. Whatever the input, a text
// the event scanner reads must be one nlohmann's parser reads, with the same events.

#include "JsonEventLog.h"
#include "core/models/FirmalarModel.h"
#include "core/models/JsonEventScanner.h"
#include "core/models/LoginResponseModel.h"
#include "core/models/PreLoginResponseModel.h"
#include "core/models/ProductAltBirimModel.h"
#include "core/models/ProductDocumentModel.h"
#include "core/models/ProductRecordsModel.h"
#include "core/models/SubeModel.h"
#include "core/models/SyncRecordsModel.h"
#include "core/models/SynchronizationResponseModel.h"
#include "core/models/WireEventReader.h"
#include "core/models/WireFormatError.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void fail(const char* what, const Json& written) {
    std::fprintf(stderr, "wire round trip broken: %s\n%s\n", what, written.dump().c_str());
    std::abort();
}

template <typename Record> void checkRoundTrip(const Json& input, std::string_view text) {
    const std::optional<Record> viaEvents = tavrin::WireEventReader::readText<Record>(text);
    std::optional<Record> first;
    try {
        first = Record::fromJson(input);
    } catch (const tavrin::WireFormatError&) {
        if (viaEvents) {
            fail("the events read a record that WireCodec refuses", viaEvents->toJson());
        }
        return; // unreadable input is a normal outcome
    }
    if (viaEvents && !(*viaEvents == *first)) {
        fail("the events read another record", viaEvents->toJson());
    }
    const Json written = first->toJson();
    std::optional<Record> second;
    try {
        second = Record::fromJson(written);
    } catch (const tavrin::WireFormatError& error) {
        fail(error.what(), written);
    }
    if (!(*first == *second)) {
        fail("records differ", written);
    }
    if (first->hash() != second->hash()) {
        fail("hashes differ", written);
    }
    if (second->toJson() != written) {
        fail("written JSON differs", written);
    }
    (void)written.dump(); // the writer's output must serialise (valid UTF-8)
}

void checkEvents(std::string_view text) {
    tavrin::test::JsonEventLog scanned;
    if (!tavrin::JsonEventScanner::scan(text, scanned)) {
        return;
    }
    tavrin::test::JsonEventLog parsed;
    if (!Json::sax_parse(text.begin(), text.end(), &parsed)) {
        std::fprintf(stderr, "the event scanner read a text the parser refuses\n");
        std::abort();
    }
    if (scanned.events != parsed.events) {
        std::fprintf(stderr, "the event scanner gave other events\n");
        std::abort();
    }
}

using Check = void (*)(const Json&, std::string_view);

// Seeds in fuzz/corpus start with 'a' + the index below.
constexpr Check kChecks[] = {
    &checkRoundTrip<tavrin::LoginResponseModel>,           // a
    &checkRoundTrip<tavrin::PreLoginResponseModel>,        // b
    &checkRoundTrip<tavrin::FirmalarModel>,                // c
    &checkRoundTrip<tavrin::SubeModel>,                    // d
    &checkRoundTrip<tavrin::ProductRecordsModel>,          // e
    &checkRoundTrip<tavrin::ProductAltBirimModel>,         // f
    &checkRoundTrip<tavrin::ProductDocumentModel>,         // g
    &checkRoundTrip<tavrin::SynchronizationResponseModel>, // h
    &checkRoundTrip<tavrin::SyncRecordsModel>,             // i
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    checkEvents(text);
    const Json input = Json::parse(data + 1, data + size, nullptr, false);
    if (input.is_discarded()) {
        return 0;
    }
    const auto which = static_cast<std::uint8_t>(data[0] - 'a') % std::size(kChecks);
    kChecks[which](input, text);
    return 0;
}
