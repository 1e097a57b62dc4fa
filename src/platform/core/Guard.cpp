/*
 * Runs component callbacks so that a standard exception ends up as a log line instead of unwinding
 * into the caller, and tests whether a component may be called at all.
 */
#include "platform/core/Guard.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace sq {

void RunGuarded(Component* owner, const char* what, const std::function<void()>& fn) {
    Guarded(owner, what, fn);
}

namespace detail {

void ReportCallbackFailure(Component* owner, const char* what, const std::exception* e, bool missingRef) {
    const std::string detail = e ? e->what() : "unknown failure";
    // Without an owner there is nothing to remember past reports on, so each such failure is
    // logged.
    if (!owner) {
        Log::Error("{} abandoned: {}{}", what, missingRef ? "missing reference " : "", detail);
        return;
    }
    // Once per component and reference (or failure text): a broken reference used every frame
    // must not flood the log.
    const std::string key = (missingRef ? "ref:" : "err:") + detail;
    // The key leaves out the callback's name, so the same failure text from another callback of
    // this component stays silent too.
    if (!owner->FirstReport(key)) return;
    if (missingRef) {
        Log::Error("{}: missing reference {} (in {}); that call was abandoned. Set the reference "
                   "in the scene or guard it.",
                   owner->DebugName(), detail, what);
    } else {
        Log::Error("{}: {} failed: {}; that call was abandoned", owner->DebugName(), what, detail);
    }
}

bool IsCallable(const Component* receiver) {
    return receiver && !receiver->marked_ && !receiver->owner_->isTemplate();
}

}  // namespace detail
}  // namespace sq
