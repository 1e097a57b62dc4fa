#include "world/walkers/NPCMovePath.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"

namespace sq {

void NPCMovePath::Describe(TypeBuilder<NPCMovePath>& t) {
    t.Field("waypoints", &NPCMovePath::waypoints)
        .Field("_currentWaypointIndex", &NPCMovePath::_currentWaypointIndex)
        .Field("_loopMove", &NPCMovePath::_loopMove)
        .Field("_goNext", &NPCMovePath::_goNext)
        .Validate([](const NPCMovePath& p) -> std::optional<std::string> {
            for (size_t i = 0; i < p.waypoints.size(); ++i) {
                if (p.waypoints[i].missing()) {
                    return "waypoints[" + std::to_string(i) +
                           "] naming a waypoint object, not null";
                }
            }
            return std::nullopt;
        });
}

void NPCMovePath::ResetOnce() {
    if (resetDone_) return;
    resetDone_ = true;
    _currentWaypointIndex = 0;
    _goNext = true;
}

void NPCMovePath::OnFirstFrame() {
    ResetOnce();
}

void NPCMovePath::SettingWaypoint(bool isloop, bool moveNextPoint) {
    // Walkers may have their first frame before the route's: the route's start must not undo
    // what a walker sets, so it happens here at the latest.
    ResetOnce();
    _loopMove = isloop;
    _goNext = moveNextPoint;
}

SceneObject* NPCMovePath::GetPostTargetNPC() {
    ResetOnce();
    const int32_t i = GetTargetPoint();
    return i < 0 ? nullptr : waypoints[static_cast<size_t>(i)].get();
}

int32_t NPCMovePath::GetTargetPoint() {
    const int32_t n = static_cast<int32_t>(waypoints.size());
    if (n == 0) return -1;
    // One waypoint is the whole route: going back and forth would otherwise step off either end.
    if (n == 1) {
        _currentWaypointIndex = 0;
        return 0;
    }
    int32_t i = _currentWaypointIndex;
    if (i < 0) i = 0;
    if (i > n - 1) i = n - 1;
    if (_loopMove) {
        if (_goNext) {
            i = i + 1 >= n ? 0 : i + 1;
        } else {
            i = i - 1 < 0 ? n - 1 : i - 1;
        }
    } else if (_goNext) {
        if (i + 1 < n) {
            i = i + 1;
        } else {
            _goNext = false;  // turns at the last waypoint and heads back at once
            i = i - 1;
        }
    } else if (i - 1 >= 0) {
        i = i - 1;
    } else {
        _goNext = true;
        i = i + 1;
    }
    _currentWaypointIndex = i;
    return i;
}

}  // namespace sq
