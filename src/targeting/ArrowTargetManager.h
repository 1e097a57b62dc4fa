#pragma once
#include "platform/core/Singleton.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class ArrowIcon;
class Camera;
class QuestGiver;

/// The arrow that shows the way to the active quest's giver while the giver is out of the main
/// camera's view. Owns at most one arrow, cloned from a template as a child of its own object (a
/// widget of a screen-overlay canvas). On every physics step it follows the line from the player
/// to the giver, finds where the line leaves the view through a side of it, and puts the arrow
/// there, turned by its offset from the screen centre; while the line stays inside up to the
/// giver, the arrow is hidden.
class ArrowTargetManager : public Singleton<ArrowTargetManager> {
  public:
    static constexpr const char* kTypeName = "ArrowTargetManager";
    static void Describe(TypeBuilder<ArrowTargetManager>& t);

    /// Closer than this to the camera's plane (units) a point cannot be placed on the screen: the
    /// arrow keeps where and how it was.
    static constexpr float kMinScreenDepth = 0.001f;

    /// Points the arrow at this giver (a fresh arrow for a new giver, none for null). The same
    /// giver again changes nothing.
    void AddPointerToList(QuestGiver* questPointer);
    /// Forgets the giver and the arrow when it is the current giver (the arrow is not destroyed).
    void RemovePointerToList(QuestGiver* questPointer);

    /// The giver pointed at, or null.
    QuestGiver* questNPC() const { return questNPCTemp.get(); }
    /// The arrow made for it, or null.
    ArrowIcon* arrowIcon() const { return arrowIconTemp.get(); }
    /// The camera whose view is tested (taken on the first frame), or null.
    Camera* camera() const { return cameraPos.get(); }
    /// Distance along the line from the player to where it leaves the view, capped at the giver.
    float minDistanceGet() const { return minDistance; }
    /// Distance from the player to the giver's quest position.
    float distanceQuestGet() const { return distanceQuest; }
    /// Centre of the screen, pixels.
    Vec2 centerScreenPoint() const { return _centerScreenPoint; }

    void OnFirstFrame() override;
    void OnPhysicsStep() override;

  private:
    /// Places the arrow at the screen position of a world point, turned towards the screen centre.
    void MoveAndRotateArrow(ArrowIcon& arrowPointerIcon, Vec3 worldPoint);

    Ref<ArrowIcon> poiterIcon{"poiterIcon"};
    Ref<QuestGiver> questNPCTemp;
    Ref<ArrowIcon> arrowIconTemp;
    Ref<SceneObject> playerPos{"playerPos"};
    Ref<Camera> cameraPos{"cameraPos"};
    float minDistance = 0.f;
    float distanceQuest = 0.f;
    Vec2 _centerScreenPoint{0.f};
};

}  // namespace sq
