#pragma once

// A state holder: keeps the current immutable snapshot and hands every published one to its listeners on the
// UI thread.

#include <QObject>
#include <concepts>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace tavrin {

// Asks a holder to drop a published snapshot that equals the current one (see Cubit's constructors).
struct SkipRepeatedSnapshots {};
inline constexpr SkipRepeatedSnapshots kSkipRepeatedSnapshots{};

template <typename State> class Cubit {
public:
    using Listener = std::function<void(const State&)>;

    // Every published snapshot reaches the listeners, also one equal to the previous: a publish is an event
    // (a countdown tick, a second not-found result for the same code).
    explicit Cubit(State initial)
        : m_state(std::move(initial)) {}
    // For holders whose snapshots are plain values: a publish that changes nothing is dropped.
    Cubit(State initial, SkipRepeatedSnapshots) requires std::equality_comparable<State>
        : m_state(std::move(initial)), m_skipRepeated(true) {}
    virtual ~Cubit() = default;
    Cubit(const Cubit&) = delete;
    Cubit& operator=(const Cubit&) = delete;

    const State& state() const { return m_state; }
    bool isClosed() const { return m_closed; }

    // Returns a subscription id for unlisten().
    int listen(Listener listener) {
        const int id = ++m_lastId;
        m_subscriptions.emplace(id, Subscription{std::move(listener), {}});
        return id;
    }
    // A subscription on behalf of owner (a screen, a dialog): it ends when owner is destroyed, so the
    // listener may use owner freely. A null owner gives a subscription that only unlisten() or close() ends.
    int listen(QObject* owner, Listener listener) {
        const int id = listen(std::move(listener));
        if (owner != nullptr) {
            m_subscriptions.at(id).ownerGone =
                QObject::connect(owner, &QObject::destroyed, &m_lifetime, [this, id] { unlisten(id); });
        }
        return id;
    }
    void unlisten(int id) {
        const auto it = m_subscriptions.find(id);
        if (it != m_subscriptions.end()) {
            QObject::disconnect(it->second.ownerGone);
            m_subscriptions.erase(it);
        }
    }

    virtual void close() {
        m_closed = true;
        while (!m_subscriptions.empty()) {
            unlisten(m_subscriptions.begin()->first);
        }
    }

protected:
    // Publishing after close is ignored.
    void publish(State next) {
        if (m_closed) {
            return;
        }
        if constexpr (std::equality_comparable<State>) {
            if (m_skipRepeated && m_emitted && next == m_state) {
                return;
            }
        }
        m_state = std::move(next);
        m_emitted = true;
        // A listener may end subscriptions while being called (a screen gate deleting the screen it
        // replaces): iterate over a copy of the ids and skip the ones gone meanwhile.
        std::vector<int> ids;
        ids.reserve(m_subscriptions.size());
        for (const auto& [id, _] : m_subscriptions) {
            ids.push_back(id);
        }
        for (int id : ids) {
            auto it = m_subscriptions.find(id);
            if (it != m_subscriptions.end()) {
                auto listener = it->second.listener;
                listener(m_state);
            }
        }
    }

private:
    struct Subscription {
        Listener listener;
        QMetaObject::Connection ownerGone;
    };

    State m_state;
    std::map<int, Subscription> m_subscriptions;
    // Context of the owners' destroyed connections: they end with this holder.
    QObject m_lifetime;
    int m_lastId = 0;
    bool m_skipRepeated = false;
    bool m_closed = false;
    bool m_emitted = false;
};

} // namespace tavrin
