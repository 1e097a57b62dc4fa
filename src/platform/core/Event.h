#pragma once
#include <atomic>
#include <memory>
#include <vector>

#include "platform/core/Callback.h"

namespace sq {

/// An ordered list of callbacks. The list is immutable once published: adding and removing
/// build a new list and swap it in with compare-and-swap, and a raise reads the list once, so
/// changes made by a callback during a raise apply from the next raise on.
template <class... Args>
class Event {
public:
    using Handler = Callback<Args...>;
    using List = std::vector<Handler>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends a callback (an unset callback changes nothing). The same callback may be added twice.
    void Add(const Handler& cb) {
        if (!cb) return;
        Update([&](const std::shared_ptr<const List>& old) -> std::shared_ptr<const List> {
            auto next = std::make_shared<List>(old ? *old : List{});
            next->push_back(cb);
            return next;
        });
    }

    /// Removes the last subscription equal to the callback; nothing if there is none.
    void Remove(const Handler& cb) {
        Update([&](const std::shared_ptr<const List>& old) -> std::shared_ptr<const List> {
            if (!old) return old;
            for (size_t i = old->size(); i-- > 0;) {
                if ((*old)[i] == cb) {
                    auto next = std::make_shared<List>(*old);
                    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                    if (next->empty()) return nullptr;
                    return next;
                }
            }
            return old;
        });
    }

    /// Calls every callback in subscription order with the payload; nothing if empty.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = Load();
        if (!list) return;
        for (const Handler& h : *list) h(args...);
    }

    /// The published list (null when empty).
    std::shared_ptr<const List> Load() const {
#if defined(__cpp_lib_atomic_shared_ptr)
        return list_.load();
#else
        return std::atomic_load(&list_);
#endif
    }
    size_t Count() const {
        auto l = Load();
        return l ? l->size() : 0;
    }

private:
    template <class Build>
    void Update(Build build) {
        std::shared_ptr<const List> expected = Load();
        for (;;) {
            std::shared_ptr<const List> next = build(expected);
            if (next == expected) return;  // nothing to change
#if defined(__cpp_lib_atomic_shared_ptr)
            if (list_.compare_exchange_strong(expected, next)) return;
#else
            if (std::atomic_compare_exchange_strong(&list_, &expected, next)) return;
#endif
        }
    }

#if defined(__cpp_lib_atomic_shared_ptr)
    std::atomic<std::shared_ptr<const List>> list_;
#else
    std::shared_ptr<const List> list_;
#endif
};

}  // namespace sq
