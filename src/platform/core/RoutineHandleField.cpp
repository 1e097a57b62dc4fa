#include "platform/core/RoutineHandleField.h"

#include "platform/core/FieldJson.h"

namespace sq {

Json FieldTraits<RoutineHandle>::Save(const RoutineHandle& h) { return h.Running() ? Json(true) : Json(); }

void FieldTraits<RoutineHandle>::Load(RoutineHandle& h, const Json& j, LoadContext& c) {
    if (!j.is_null()) throw FieldError(c.path, "null (routines are started while playing)");
    h = RoutineHandle();
}

}  // namespace sq
