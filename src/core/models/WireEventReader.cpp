/*
 * Fills record members straight from a stream of JSON parse events, guided by layouts instead of a
 * parsed tree. m_frames is the stack of open records and lists: key() selects a member slot, the
 * next value event consumes it, and start and end events push and pop frames. An unknown key sets
 * m_skipNext, and if its value is a container, m_skipping counts the nesting until it closes. Each
 * handler returns false when it cannot place the event; members set before that are not rolled
 * back here.
 */
#include "core/models/WireEventReader.h"

#include <limits>

namespace tavrin {

// Consumes the slot chosen by the last key. True with a null slot means the value belongs to an
// unknown key and is dropped; false means no key is waiting, as inside a list or with no frame
// open.
bool WireEventReader::takePending(const Slot*& slot) {
    slot = nullptr;
    if (m_frames.empty() || m_frames.back().list) {
        return false;
    }
    if (m_skipNext) {
        m_skipNext = false;
        return true;
    }
    Frame& frame = m_frames.back();
    slot = frame.pending;
    frame.pending = nullptr;
    return slot != nullptr;
}

bool WireEventReader::placeValue(std::optional<Kind> kind, const Slot*& slot) {
    slot = nullptr;
    if (m_skipping > 0) {
        return true;
    }
    if (!takePending(slot)) {
        return false;
    }
    // A kind mismatch is refused, so text for a number member ends in false rather than a
    // conversion. An absent kind accepts any slot, which null() needs.
    return slot == nullptr || !kind || slot->kind == *kind;
}

bool WireEventReader::skipsOnly() {
    const Slot* slot = nullptr;
    return placeValue(std::nullopt, slot) && slot == nullptr;
}

bool WireEventReader::null() {
    const Slot* slot = nullptr;
    if (!placeValue(std::nullopt, slot)) {
        return false;
    }
    if (slot != nullptr) {
        slot->clear(m_frames.back().target);
    }
    return true;
}

bool WireEventReader::boolean() {
    return skipsOnly(); // no member holds one
}

bool WireEventReader::integer(std::int64_t value) {
    const Slot* slot = nullptr;
    if (!placeValue(Kind::number, slot)) {
        return false;
    }
    if (slot != nullptr) {
        slot->setNumber(m_frames.back().target, value);
    }
    return true;
}

bool WireEventReader::unsignedInteger(std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return skipsOnly(); // out of range
    }
    return integer(static_cast<std::int64_t>(value));
}

bool WireEventReader::floating() {
    return skipsOnly(); // a fraction is left to WireCodec
}

bool WireEventReader::string(const std::string& value) {
    const Slot* slot = nullptr;
    if (!placeValue(Kind::text, slot)) {
        return false;
    }
    if (slot != nullptr) {
        slot->setText(m_frames.back().target,
                      QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
    }
    return true;
}

bool WireEventReader::startObject() {
    if (m_skipping > 0) {
        ++m_skipping;
        return true;
    }
    if (!m_frames.empty() && m_frames.back().list) {
        // A reference into m_frames, so it must not be used after the push_back below, which may
        // reallocate.
        const Frame& list = m_frames.back();
        // The element's frame keeps this pointer as its target. The list gets no further element
        // while that frame is open, so growth cannot move the element being filled.
        void* element = list.pending->addElement(list.target);
        m_frames.push_back(Frame{element, list.layout, false});
        return true;
    }
    const Slot* slot = nullptr;
    if (!takePending(slot)) {
        return false;
    }
    if (slot == nullptr) {
        // Counts this object as the first open level; for {"a": [1]} m_skipping goes 1, 2, 1, 0.
        m_skipping = 1;
        return true;
    }
    return false; // no member holds a single record
}

bool WireEventReader::key(const std::string& key) {
    if (m_skipping > 0) {
        return true;
    }
    if (m_frames.empty() || m_frames.back().list) {
        return false;
    }
    Frame& frame = m_frames.back();
    const std::vector<Slot>& members = frame.layout->members;
    // Keys usually come in field order: the member after the last one found is tried first.
    std::size_t found = members.size();
    if (frame.next < members.size() && key == members[frame.next].key) {
        found = frame.next;
    } else {
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (key == members[i].key) {
                found = i;
                break;
            }
        }
    }
    if (found == members.size()) {
        frame.pending = nullptr;
        m_skipNext = true;
        return true;
    }
    frame.pending = &members[found];
    frame.next = found + 1;
    m_skipNext = false;
    return true;
}

bool WireEventReader::endObject() {
    if (m_skipping > 0) {
        --m_skipping;
        return true;
    }
    if (m_frames.empty() || m_frames.back().list) {
        return false;
    }
    m_frames.pop_back();
    return true;
}

bool WireEventReader::startArray() {
    if (m_skipping > 0) {
        ++m_skipping;
        return true;
    }
    const Slot* slot = nullptr;
    if (!takePending(slot)) {
        return false; // also an array inside a list, whose elements must be objects
    }
    if (slot == nullptr) {
        m_skipping = 1;
        return true;
    }
    if (slot->kind != Kind::list) {
        return false;
    }
    void* list = slot->startList(m_frames.back().target);
    // The list frame carries its slot in pending, where startObject finds addElement; unlike a
    // record's, it is not consumed and serves every element.
    m_frames.push_back(Frame{list, slot->element, true, slot});
    return true;
}

bool WireEventReader::endArray() {
    if (m_skipping > 0) {
        --m_skipping;
        return true;
    }
    if (m_frames.empty() || !m_frames.back().list) {
        return false;
    }
    m_frames.pop_back();
    return true;
}

} // namespace tavrin
