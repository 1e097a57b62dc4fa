#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/InforAQuest.h"
#include "core/TypeObjectTarget.h"
#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "targeting/TargetIcon.h"
#include "targeting/TargetIconEntry.h"
#include "targeting/ShotReport.h"

namespace sq {

class Camera;
class Canvas;
class QuestGiver;
class WidgetRect;

/// The target registry: one icon per tracked target (cloned from a template, kept for the rest of
/// the scene), a tally of the locked targets per kind, and the active quest's requirements. Each
/// lock change re-runs the comparison, pulses the lock-zone frame while it holds and tells the
/// shutter button through the hub; at the shot it runs the after-photo reactions and gives the
/// verdict (the take-photo event with the quest id, or "photo faild" in the log).
///
/// Every locked target is counted once: a lock reported again by an icon that is already counted
/// (an icon hidden while locked and shown again) leaves the tally as it is, and an unlock from an
/// icon that is not counted takes nothing away. Both still re-run the check and raise the event.
class TargetIconManager : public Component {
public:
    static constexpr const char* kTypeName = "TargetIconManager";
    static void Describe(TypeBuilder<TargetIconManager>& t);

    /// The registered registry, or null.
    static TargetIconManager* Instance();

    /// One entry per tracked point ever shown; entries are never removed.
    std::vector<TargetIconEntry> _icons;

    /// Takes the active quest's requirements and id, or clears everything for none.
    void SetTargetObjectQuestData(const QuestGiver* questNPC);
    /// Shows the target's icon, making it on first sight (later calls only show it again).
    void AddIcon(SceneObject* targetTransform, TypeObjectTarget typeOfObject, Callback<bool> actionTargetCamera,
                 Callback<> actionAfterPhoto);
    /// Hides the target's icon (the entry stays).
    void RemoveIcon(SceneObject* targetTransform);
    /// A new photo starts (the camera is raised): empty tally, lock-zone frame at rest.
    void ResetIconTargetStartPhoto();
    /// The verdict after a shot: the take-photo event with the quest id, or "photo faild".
    void CheckQuestTarget();
    /// The tally update of one lock change of the given kind, then the check, pulse and event.
    void EffectTargetConnectObject(bool isAdd, TypeObjectTarget typeObjectTarget);
    /// Hub photo event: when the locked targets meet the quest, announces each required kind.
    void EventPhoto();

    /// True when, after reordering `targetObjectCurrent` (the tally) to follow the requirement
    /// list, some position meets its count and the kinds agree up to it.
    static bool CheckTargetConnect(InforAQuestList& targetObjectCurrent,
                                   const InforAQuestList& targetObjectQuestNeedCheck);
    /// Brings the leading records of `listSort` into the order of kinds in `listRoot`, in place.
    static void CustomSortQuestListFollowSecondList(InforAQuestList& listSort, const InforAQuestList& listRoot);

    /// The latest judged photo (serial 0 before the first). Written by every verdict, also a
    /// failed one and one with no quest open.
    const ShotReport& lastShot() const { return lastShot_; }
    /// Raised after every verdict, once `lastShot()` holds it (the verdict card listens).
    Event<>& onShotJudged() { return shotJudged_; }
    /// The required kinds that have a target in the photo camera's view whose sight line is
    /// blocked, as seen now (the shot takes this at the photo event).
    std::vector<TypeObjectTarget> HiddenRequiredKinds() const;

    /// The icon made for a tracked point, or null.
    TargetIcon* FindIcon(const SceneObject* targetTransform) const;
    /// The tally: one record per locked kind.
    const InforAQuestList& objectTargetIdCurrent() const { return _objectTargetIdCurrent; }
    /// The active quest's requirement list.
    const InforAQuestList& targetObjectQuestList() const { return _targetObjectQuest; }
    int32_t idQuest() const { return _idQuest; }
    float screenWidth() const { return _screenWidth; }
    float screenHeight() const { return _screenHeight; }
    float limitXLock() const { return _limitXLock; }
    float limitYLock() const { return _limitYLock; }

    void OnCreate() override;
    void OnFirstFrame() override;
    /// After a resized window or a turned phone: measures the canvas again and hands its size to
    /// every icon, so icons and the lock zone stay where the live view shows their targets.
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    unsigned fittedRevision_ = 0;
    void GetLimitLockCamera();
    void InitDataScreen();
    TargetIcon* InitIcon(SceneObject* targetObject, TypeObjectTarget typeOfObject, Callback<bool> targetCamera,
                         Callback<> actionAfterPhoto);
    /// What an icon's lock change reports: counts each icon once, then the tally update.
    void IconLockChanged(const Ref<TargetIcon>& icon, bool isAdd, TypeObjectTarget typeObjectTarget);
    /// Steps after a tally change: check, pulse of the lock-zone frame, event.
    void AfterTallyChange();
    void UpdateTally(bool isAdd, TypeObjectTarget typeObjectTarget);
    /// Index of the entry for a live tracked point, or -1.
    int FindEntry(const SceneObject* targetTransform) const;
    void ClearTally();
    /// Fills `lastShot_` from the tally and requirements and tells the listeners.
    void ReportShot(bool satisfied);

    static inline Ref<TargetIconManager> instance_{"Instance"};

    InforAQuestList _objectTargetIdCurrent;
    InforAQuestList _targetObjectQuest;
    int32_t _idQuest = -1;
    Ref<TargetIcon> _targetIconTemplate;
    Ref<SceneObject> _iconPosSpawn;
    Ref<WidgetRect> rectTransformZoneLockPhoto;
    Ref<Camera> _cameraPhoto;
    Ref<SceneObject> _zoneTakePhotoDone;
    Ref<Canvas> _canvas;
    float _screenWidth = 0.f;
    float _screenHeight = 0.f;
    float _limitXLock = 0.f;
    float _limitYLock = 0.f;

    // Kinds found hidden at the latest photo event, for the verdict that follows.
    std::vector<TypeObjectTarget> hiddenAtShot_;
    ShotReport lastShot_;
    Event<> shotJudged_;

    // Icons whose lock is in the tally (each counted once).
    std::vector<Ref<TargetIcon>> lockedIcons_;
    // Tracked point -> index into _icons; rebuilt when the two disagree (entries loaded from a file).
    mutable std::unordered_map<const SceneObject*, size_t> iconIndex_;
};

}  // namespace sq
