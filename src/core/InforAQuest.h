#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/TypeObjectTarget.h"
#include "platform/core/Fields.h"

namespace sq {

/// One requirement line: `number` targets of kind `objectTarget`. Lists hold shared records, so
/// a tally changed in place is seen by every holder.
struct InforAQuest {
    TypeObjectTarget objectTarget = TypeObjectTarget::girl;
    int32_t number = 1;

    static void DescribeRecord(RecordBuilder<InforAQuest>& r) {
        r.Field("objectTarget", &InforAQuest::objectTarget).Field("number", &InforAQuest::number);
    }
};

/// A requirement list or a tally.
using InforAQuestList = std::vector<std::shared_ptr<InforAQuest>>;

}  // namespace sq
