// Callbacks for one kind of event, any number of them: each listener holds a subscription and stops listening
// when it lets the subscription go, whichever of the two ends first.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace tb {

template <class... Args>
class Listeners final {
    struct Entry {
        int id;
        std::function<void(Args...)> call;
    };
    struct List {
        std::vector<Entry> entries;
        int nextId = 1;
    };

public:
    // Stops its listener when destroyed or reset; outlives the list harmlessly.
    class Subscription final {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept : m_list(std::move(other.m_list)), m_id(other.m_id) {}
        Subscription& operator=(Subscription&& other) noexcept {
            if (this != &other) {
                reset();
                m_list = std::move(other.m_list);
                m_id = other.m_id;
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }

        void reset() {
            if (auto list = m_list.lock()) std::erase_if(list->entries, [this](const Entry& e) { return e.id == m_id; });
            m_list.reset();
        }

    private:
        friend class Listeners;
        Subscription(std::weak_ptr<List> list, int id) : m_list(std::move(list)), m_id(id) {}
        std::weak_ptr<List> m_list;
        int m_id = 0;
    };

    [[nodiscard]] Subscription listen(std::function<void(Args...)> call) {
        const int id = m_list->nextId++;
        m_list->entries.push_back({id, std::move(call)});
        return Subscription(m_list, id);
    }

    // Calls every listener in the order they came; one that stops listening meanwhile is not called again.
    void notify(Args... args) const {
        const std::vector<Entry> now = m_list->entries;
        for (const Entry& e : now) {
            const bool still = std::any_of(m_list->entries.begin(), m_list->entries.end(),
                                           [&e](const Entry& x) { return x.id == e.id; });
            if (still) e.call(args...);
        }
    }

    bool empty() const { return m_list->entries.empty(); }

private:
    std::shared_ptr<List> m_list = std::make_shared<List>();
};

}  // namespace tb
