#pragma once
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace sq {

class SceneObject;
class TargetIcon;

/// One entry of the target registry's icon map: a tracked point and the icon made for it.
struct TargetIconEntry {
    Ref<SceneObject> target;
    Ref<TargetIcon> icon;

    static void DescribeRecord(RecordBuilder<TargetIconEntry>& r) {
        r.Field("target", &TargetIconEntry::target).Field("icon", &TargetIconEntry::icon);
    }
};

}  // namespace sq
