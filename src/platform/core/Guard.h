#pragma once
#include <functional>

namespace sq {

class Component;

/// Runs one callback of the runtime on behalf of a component. A missing reference (or any other
/// exception) thrown inside abandons that callback only: it is logged, naming the component and
/// the reference (once per component and reference), and play goes on.
void RunGuarded(Component* owner, const char* what, const std::function<void()>& fn);

/// Same, without allocating for small callables.
template <class F>
void Guarded(Component* owner, const char* what, F&& fn);

namespace detail {
void ReportCallbackFailure(Component* owner, const char* what, const std::exception* e, bool missingRef);
bool IsCallable(const Component* receiver);
}  // namespace detail

}  // namespace sq

#include "platform/core/Ref.h"

namespace sq {
template <class F>
void Guarded(Component* owner, const char* what, F&& fn) {
    try {
        fn();
    } catch (const MissingReferenceError& e) {
        detail::ReportCallbackFailure(owner, what, &e, true);
    } catch (const std::exception& e) {
        detail::ReportCallbackFailure(owner, what, &e, false);
    }
}
}  // namespace sq
