#pragma once

// A state holder: keeps the current immutable snapshot and hands every new one to its listeners on the UI
// thread.

#include <concepts>
#include <functional>
#include <map>
#include <utility>

namespace tavrin {

template <typename State> class Cubit {
public:
    using Listener = std::function<void(const State&)>;

    explicit Cubit(State initial)
        : m_state(std::move(initial)) {}
    virtual ~Cubit() = default;
    Cubit(const Cubit&) = delete;
    Cubit& operator=(const Cubit&) = delete;

    const State& state() const { return m_state; }
    bool isClosed() const { return m_closed; }

    // Returns a subscription id for unlisten().
    int listen(Listener listener) {
        const int id = ++m_lastId;
        m_listeners.emplace(id, std::move(listener));
        return id;
    }
    void unlisten(int id) { m_listeners.erase(id); }

    virtual void close() {
        m_closed = true;
        m_listeners.clear();
    }

protected:
    // Publishing after close is ignored; an identical snapshot is not published twice.
    void publish(State next) {
        if (m_closed) {
            return;
        }
        if constexpr (std::equality_comparable<State>) {
            if (m_emitted && next == m_state) {
                return;
            }
        }
        m_state = std::move(next);
        m_emitted = true;
        // Listeners may unlisten while being called: iterate over a copy of the ids.
        std::vector<int> ids;
        ids.reserve(m_listeners.size());
        for (const auto& [id, _] : m_listeners) {
            ids.push_back(id);
        }
        for (int id : ids) {
            auto it = m_listeners.find(id);
            if (it != m_listeners.end()) {
                auto listener = it->second;
                listener(m_state);
            }
        }
    }

private:
    State m_state;
    std::map<int, Listener> m_listeners;
    int m_lastId = 0;
    bool m_closed = false;
    bool m_emitted = false;
};

} // namespace tavrin
