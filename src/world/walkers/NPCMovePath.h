#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

/// A waypoint walker's route: waypoints in order, walked as a closed loop or back and forth.
/// Each request for a target advances the index first, then hands out that waypoint.
///
/// The route starts at index 0 heading forward. That reset happens once, before anything a walker
/// asks of the route (its settings or its first target) or at the route's own first frame,
/// whichever comes first, so a walker's loop and direction settings always win, in any scene order.
class NPCMovePath : public Component {
  public:
    static constexpr const char* kTypeName = "NPCMovePath";
    static void Describe(TypeBuilder<NPCMovePath>& t);

    /// The waypoints in order (the children of the route's first child, as the scene lists them).
    std::vector<Ref<SceneObject>> waypoints;

    /// Sets closed loop (true) or back and forth (false), and the direction (true: higher indices).
    void SettingWaypoint(bool isloop, bool moveNextPoint);
    /// Advances the index and returns that waypoint; null when the list is empty.
    SceneObject* GetPostTargetNPC();

    /// Index of the waypoint last handed out.
    int32_t currentWaypointIndex() const { return _currentWaypointIndex; }
    bool loopMove() const { return _loopMove; }
    /// Heading towards higher indices.
    bool goNext() const { return _goNext; }

    void OnFirstFrame() override;

  private:
    /// Advances `_currentWaypointIndex` under the loop and direction rules; -1 for an empty list.
    int32_t GetTargetPoint();
    /// The start of the route (index 0, forward), done once.
    void ResetOnce();

    int32_t _currentWaypointIndex = 0;
    bool _loopMove = false;
    bool _goNext = true;
    bool resetDone_ = false;
};

}  // namespace sq
