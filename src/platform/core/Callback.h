#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/Guard.h"
#include "platform/core/Ref.h"

namespace sq {

class Component;

/// A receiver plus one of its operations, with zero to two arguments and no result. Two
/// callbacks are equal when receiver and operation are both the same, so a fresh callback made
/// for the same pair unsubscribes an earlier one. A callback whose receiver is gone (or marked
/// for destroy) is skipped when called.
template <class... Args>
class Callback {
public:
    Callback() = default;

    /// Binds a member operation of a receiver (a component, or any tracked object).
    template <class C>
    static Callback Bind(C* receiver, void (C::*op)(Args...)) {
        static_assert(sizeof(op) <= kOpBytes, "member pointer too large");
        Callback cb;
        if (!receiver) return cb;
        cb.receiver_ = receiver;
        cb.life_ = static_cast<const Tracked*>(receiver)->LifeToken();
        if constexpr (std::is_base_of_v<Component, C>) cb.component_ = receiver;
        std::memcpy(cb.op_, &op, sizeof(op));
        cb.thunk_ = &CallMember<C>;
        return cb;
    }

    /// A callable owned by a receiver (for tests and glue); equal only to its own copies.
    template <class C, class F>
    static Callback Lambda(C* receiver, F fn) {
        Callback cb;
        if (!receiver) return cb;
        cb.receiver_ = receiver;
        cb.life_ = static_cast<const Tracked*>(receiver)->LifeToken();
        if constexpr (std::is_base_of_v<Component, C>) cb.component_ = receiver;
        cb.fn_ = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        cb.thunk_ = &CallFunction;
        return cb;
    }

    /// True when set (a receiver was given), whether or not it is still alive.
    explicit operator bool() const { return thunk_ != nullptr; }
    /// True when the receiver still exists and takes calls.
    bool Alive() const {
        if (!thunk_ || life_.expired()) return false;
        return !component_ || detail::IsCallable(component_);
    }

    /// Calls the operation unless the receiver is gone; failures inside are contained.
    void operator()(Args... args) const {
        if (!Alive()) return;
        Guarded(component_, "callback", [&] { thunk_(*this, args...); });
    }

    bool operator==(const Callback& o) const {
        return thunk_ == o.thunk_ && receiver_ == o.receiver_ && fn_ == o.fn_ &&
               std::memcmp(op_, o.op_, kOpBytes) == 0;
    }

    const void* receiver() const { return receiver_; }

private:
    static constexpr size_t kOpBytes = 2 * sizeof(void*);
    using Thunk = void (*)(const Callback&, Args...);

    template <class C>
    static void CallMember(const Callback& self, Args... args) {
        void (C::*op)(Args...);
        std::memcpy(&op, self.op_, sizeof(op));
        (static_cast<C*>(const_cast<void*>(self.receiver_))->*op)(args...);
    }
    static void CallFunction(const Callback& self, Args... args) { (*self.fn_)(args...); }

    const void* receiver_ = nullptr;
    Component* component_ = nullptr;
    std::weak_ptr<const void> life_;
    Thunk thunk_ = nullptr;
    alignas(void*) unsigned char op_[kOpBytes] = {};
    std::shared_ptr<std::function<void(Args...)>> fn_;
};

}  // namespace sq
