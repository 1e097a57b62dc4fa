#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Component;
class SceneObject;

/// Operation arguments in scene files: null (none), true / false, a whole number, a number or a
/// string.
template <>
struct FieldTraits<OpArg> {
    static Json Save(const OpArg& v);
    static void Load(OpArg& v, const Json& j, LoadContext& c);
    static void Copy(OpArg& d, const OpArg& s, const RefRemap*) { d = s; }
};

/// A listener bound in the scene file: an operation called by its registered name on a component
/// of another object, with an optional fixed argument. Widgets (buttons, sliders) keep a list of
/// them apart from the listeners code adds at run time.
struct BoundListener {
    /// The object whose component is called.
    Ref<SceneObject> target;
    /// Registered type name of the component; empty = the first component that has the operation.
    std::string component;
    /// Registered operation name.
    std::string operation;
    /// Fixed argument; when none, a widget with a value (a slider) passes its new value.
    OpArg argument;

    static void DescribeRecord(RecordBuilder<BoundListener>& r) {
        r.Field("target", &BoundListener::target)
            .Field("component", &BoundListener::component)
            .Field("operation", &BoundListener::operation)
            .Field("argument", &BoundListener::argument);
    }

    /// Calls every listener of a list in order on behalf of `owner`; `listName` names the list in
    /// messages, `value` is passed to listeners without a fixed argument. A listener whose target
    /// is gone or lacks the component or operation is skipped with an error logged once.
    static void InvokeAll(const std::vector<BoundListener>& listeners, Component& owner, const char* listName,
                          const OpArg& value = OpArg{});
    /// Load-time check of a list: every entry names an object that has the component and the
    /// operation. Returns how to fix the first bad entry ("onClick[1].target to ..."), or nothing.
    static std::optional<std::string> Check(const std::vector<BoundListener>& listeners, const char* listName);
};

}  // namespace sq
