#pragma once
// Routine handles as component fields: dumps write whether the routine still runs; scene files
// can only leave them unset (a routine is started while playing); a clone starts with none.
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"

namespace sq {

template <>
struct FieldTraits<RoutineHandle> {
    static Json Save(const RoutineHandle& h);
    static void Load(RoutineHandle& h, const Json& j, LoadContext& c);
    static void Copy(RoutineHandle& d, const RoutineHandle&, const RefRemap*) { d = RoutineHandle(); }
};

}  // namespace sq
