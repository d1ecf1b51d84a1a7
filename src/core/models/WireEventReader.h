#pragma once

#include "core/models/JsonEventScanner.h"
#include "core/models/WireField.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace tavrin {

// Reads wire records straight from a stream of JSON events (JsonEventScanner), without building the JSON tree
// first, so a large page of records is read in one pass. It only accepts values that WireCodec::read reads
// without a doubt, with the same result: absent keys stay null, unknown keys are skipped, a repeated key's
// last value counts. Anything else (a value of another kind, a number with a fraction, a list element that
// is not an object) makes the event return false; the caller then reads the value with WireCodec, which
// decides and words the error.
class WireEventReader {
public:
    // Starts reading `record`, whose opening brace was the last event; it must outlive the reading.
    template <typename Record> void begin(Record& record) {
        m_frames.clear();
        m_skipping = 0;
        m_skipNext = false;
        m_frames.push_back(Frame{&record, &layoutOf<Record>(), false});
    }
    // True once the closing brace of the record begun last was read.
    bool done() const { return m_frames.empty(); }

    // One record from JSON text through the events alone; none when the text is no JSON object or an
    // event is not taken.
    template <typename Record> static std::optional<Record> readText(std::string_view text);

    bool null();
    bool boolean();
    bool integer(std::int64_t value);
    bool unsignedInteger(std::uint64_t value);
    bool floating();
    bool string(const std::string& value);
    bool startObject();
    bool key(const std::string& key);
    bool endObject();
    bool startArray();
    bool endArray();

private:
    struct Layout;
    enum class Kind { text, number, list };

    // One member of a record type, reached through its member pointer.
    struct Slot {
        const char* key;
        Kind kind;
        std::function<void(void*)> clear;
        std::function<void(void*, QString)> setText;
        std::function<void(void*, qint64)> setNumber;
        std::function<void*(void*)> startList;  // an empty list in the member; the list
        std::function<void*(void*)> addElement; // a new element at the end of the list; the element
        const Layout* element = nullptr;        // the elements' layout
    };

    struct Layout {
        std::vector<Slot> members;
    };

    struct Frame {
        void* target;         // a record, or a list of records
        const Layout* layout; // the record's layout, or the list elements'
        bool list;
        const Slot* pending = nullptr; // the member whose value comes next
        std::size_t next = 0;          // the member tried first for the next key
    };

    template <typename Record> static const Layout& layoutOf() {
        static const Layout layout = [] {
            Layout built;
            std::apply([&built](const auto&... field) { (built.members.push_back(slotOf(field)), ...); },
                       Record::kFields);
            return built;
        }();
        return layout;
    }

    template <typename Record, typename Value>
    static Slot slotBase(const WireField<Record, Value>& field, Kind kind) {
        Slot slot{field.key, kind, {}, {}, {}, {}, {}, nullptr};
        slot.clear = [member = field.member](void* record) {
            (static_cast<Record*>(record)->*member).reset();
        };
        return slot;
    }

    template <typename Record> static Slot slotOf(const WireField<Record, std::optional<QString>>& field) {
        Slot slot = slotBase(field, Kind::text);
        slot.setText = [member = field.member](void* record, QString value) {
            static_cast<Record*>(record)->*member = std::move(value);
        };
        return slot;
    }

    template <typename Record> static Slot slotOf(const WireField<Record, std::optional<qint64>>& field) {
        Slot slot = slotBase(field, Kind::number);
        slot.setNumber = [member = field.member](void* record, qint64 value) {
            static_cast<Record*>(record)->*member = value;
        };
        return slot;
    }

    template <typename Record, typename Element>
    static Slot slotOf(const WireField<Record, std::optional<std::vector<Element>>>& field) {
        Slot slot = slotBase(field, Kind::list);
        slot.startList = [member = field.member](void* record) -> void* {
            return &(static_cast<Record*>(record)->*member).emplace();
        };
        slot.addElement = [](void* list) -> void* {
            return &static_cast<std::vector<Element>*>(list)->emplace_back();
        };
        slot.element = &layoutOf<Element>();
        return slot;
    }

    // The member that takes the next value; none (and true) while an unknown member's value is skipped.
    // False when the value has no place at all.
    bool takePending(const Slot*& slot);
    // Where the value that comes now goes: `slot` is its member, none when the value is skipped (an unknown
    // member's, or inside one). False when it has no place, or its member holds another kind (no `kind`:
    // any).
    bool placeValue(std::optional<Kind> kind, const Slot*& slot);
    // True when the value that comes now is skipped; false when a member would have to hold it: for a
    // value no member holds.
    bool skipsOnly();

    std::vector<Frame> m_frames;
    int m_skipping = 0;      // nesting of the unknown member's value being skipped
    bool m_skipNext = false; // the next value belongs to an unknown key
};

template <typename Record> std::optional<Record> WireEventReader::readText(std::string_view text) {
    using Json = nlohmann::ordered_json;
    struct Events {
        WireEventReader reader;
        Record record;
        bool begun = false;

        bool null() { return begun && reader.null(); }
        bool boolean(bool) { return begun && reader.boolean(); }
        bool number_integer(Json::number_integer_t value) { return begun && reader.integer(value); }
        bool number_unsigned(Json::number_unsigned_t value) { return begun && reader.unsignedInteger(value); }
        bool number_float(Json::number_float_t, const std::string&) { return begun && reader.floating(); }
        bool string(std::string& value) { return begun && reader.string(value); }
        bool start_object(std::size_t) {
            if (!begun) {
                begun = true;
                reader.begin(record);
                return true;
            }
            return !reader.done() && reader.startObject();
        }
        bool key(std::string& key) { return begun && reader.key(key); }
        bool end_object() { return reader.endObject(); }
        bool start_array(std::size_t) { return begun && reader.startArray(); }
        bool end_array() { return reader.endArray(); }
    } events;
    if (!JsonEventScanner::scan(text, events) || !events.begun || !events.reader.done()) {
        return std::nullopt;
    }
    return std::move(events.record);
}

} // namespace tavrin
