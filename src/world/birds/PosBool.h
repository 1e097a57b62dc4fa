#pragma once
#include "platform/core/Fields.h"
#include "platform/math/Math.h"

namespace sq {

/// One landing cell: its position in the local space of the birds' parent object.
struct PosBool {
    Vec3 pos{0.f};

    static void DescribeRecord(RecordBuilder<PosBool>& r) { r.Field("pos", &PosBool::pos); }
};

}  // namespace sq
