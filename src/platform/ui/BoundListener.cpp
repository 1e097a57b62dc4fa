#include "platform/ui/BoundListener.h"

#include <variant>

#include "platform/core/Component.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace sq {
namespace {

// Finds the component and operation a listener calls on its target. Returns what is wrong, as
// "<key> to ..." (what the scene should give instead), or an empty string when both were found.
std::string Find(const SceneObject& o, const BoundListener& l, Component*& component, const Operation*& op) {
    component = nullptr;
    op = nullptr;
    if (l.operation.empty()) return "operation to name an operation";
    for (const auto& c : o.components()) {
        if (!l.component.empty() && c->typeName() != l.component) continue;
        if (const Operation* found = c->type().FindOperation(l.operation)) {
            component = c.get();
            op = found;
            return {};
        }
        // A named type answers for itself: a second component of the same type would have the
        // same operations.
        if (!l.component.empty()) {
            return "operation to name an operation of " + l.component + " ('" + l.operation + "' is not one)";
        }
    }
    if (!l.component.empty()) return "target to have a " + l.component + " component ('" + o.name() + "' has none)";
    return "target to have a component with the operation '" + l.operation + "' ('" + o.name() + "' has none)";
}

}  // namespace

void BoundListener::InvokeAll(const std::vector<BoundListener>& listeners, Component& owner, const char* listName,
                              const OpArg& value) {
    // A listener may edit the list it is called from; this call goes through the list as it was.
    const std::vector<BoundListener> calls = listeners;
    for (size_t i = 0; i < calls.size(); ++i) {
        const BoundListener& l = calls[i];
        SceneObject* o = l.target.get();
        // Going away at the end of this frame: skipped quietly, like a callback whose receiver is gone.
        if (o && o->markedForDestroy()) continue;
        Component* component = nullptr;
        const Operation* op = nullptr;
        const std::string problem = o ? Find(*o, l, component, op) : std::string("target to be an object in the scene (it is missing)");
        if (!problem.empty()) {
            const std::string entry = std::string(listName) + "[" + std::to_string(i) + "]";
            if (owner.FirstReport("listener " + entry + ": " + problem)) {
                Log::Error("{}: listener {} skipped: expected its {}", owner.DebugName(), entry, problem);
            }
            continue;
        }
        if (!detail::IsCallable(component)) continue;
        const OpArg& arg = std::holds_alternative<std::monostate>(l.argument) ? value : l.argument;
        Guarded(component, l.operation.c_str(), [&] { op->call(*component, arg); });
    }
}

std::optional<std::string> BoundListener::Check(const std::vector<BoundListener>& listeners, const char* listName) {
    for (size_t i = 0; i < listeners.size(); ++i) {
        const BoundListener& l = listeners[i];
        const std::string entry = std::string(listName) + "[" + std::to_string(i) + "]";
        const SceneObject* o = l.target.get();
        if (!o) return entry + ".target to be the id of the object to call (it is null)";
        Component* component = nullptr;
        const Operation* op = nullptr;
        const std::string problem = Find(*o, l, component, op);
        if (!problem.empty()) return entry + "." + problem;
    }
    return std::nullopt;
}

Json FieldTraits<OpArg>::Save(const OpArg& v) {
    struct ToJson {
        Json operator()(std::monostate) const { return nullptr; }
        Json operator()(bool b) const { return b; }
        Json operator()(int32_t i) const { return i; }
        Json operator()(float f) const { return f; }
        Json operator()(const std::string& s) const { return s; }
    };
    return std::visit(ToJson{}, v);
}

void FieldTraits<OpArg>::Load(OpArg& v, const Json& j, LoadContext& c) {
    if (j.is_null()) {
        v = std::monostate{};
    } else if (j.is_boolean()) {
        v = j.get<bool>();
    } else if (detail::IsInt32(j)) {
        v = j.get<int32_t>();
    } else if (j.is_number()) {
        v = j.get<float>();
    } else if (j.is_string()) {
        v = j.get<std::string>();
    } else {
        throw FieldError(c.path, "null, true or false, a number or a string (the operation's argument)");
    }
}

}  // namespace sq
