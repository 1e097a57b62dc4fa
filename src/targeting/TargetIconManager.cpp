#include "targeting/TargetIconManager.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WidgetRect.h"
#include "core/QuestGiver.h"
#include "targeting/TargetObject.h"

namespace sq {
namespace {

// The lock-zone frame swells by this much of its scale while the quest's targets are locked,
// and swings back and forth over this many real seconds (independent of the time scale).
constexpr float kFramePulseGrowth = 0.1f;
constexpr float kFramePulseSeconds = 0.1f;
// Game seconds the frame takes to settle back to rest.
constexpr float kFrameRestSeconds = 0.1f;

}  // namespace

// The index from points to entries is not registered, so FindEntry has to be able to rebuild it
// from _icons.
void TargetIconManager::Describe(TypeBuilder<TargetIconManager>& t) {
    t.Field("_icons", &TargetIconManager::_icons)
        .Field("_objectTargetIdCurrent", &TargetIconManager::_objectTargetIdCurrent)
        .Field("_targetObjectQuest", &TargetIconManager::_targetObjectQuest)
        .Field("_idQuest", &TargetIconManager::_idQuest)
        .Field("_targetIconTemplate", &TargetIconManager::_targetIconTemplate)
        .Field("_iconPosSpawn", &TargetIconManager::_iconPosSpawn)
        .Field("rectTransformZoneLockPhoto", &TargetIconManager::rectTransformZoneLockPhoto)
        .Field("_cameraPhoto", &TargetIconManager::_cameraPhoto)
        .Field("_zoneTakePhotoDone", &TargetIconManager::_zoneTakePhotoDone)
        .Field("_canvas", &TargetIconManager::_canvas)
        .Field("_screenWidth", &TargetIconManager::_screenWidth)
        .Field("_screenHeight", &TargetIconManager::_screenHeight)
        .Field("_limitXLock", &TargetIconManager::_limitXLock)
        .Field("_limitYLock", &TargetIconManager::_limitYLock)
        .Field("_lockedIcons", &TargetIconManager::lockedIcons_)
        .Operation("ResetIconTargetStartPhoto", &TargetIconManager::ResetIconTargetStartPhoto)
        .Operation("CheckQuestTarget", &TargetIconManager::CheckQuestTarget)
        .Operation("EventPhoto", &TargetIconManager::EventPhoto);
}

// Creates nothing: callers get null before a registry exists and also once the registered one is
// marked for destruction.
TargetIconManager* TargetIconManager::Instance() {
    TargetIconManager* r = instance_.get();
    return r && !r->markedForDestroy() ? r : nullptr;
}

// --- Life ------------------------------------------------------------------------------------

void TargetIconManager::OnCreate() {
    // The first registry keeps the place, and a second one removes itself without touching
    // instance_.
    TargetIconManager* registered = instance_.get();
    if (registered && registered != this) {
        scene().Destroy(*this);  // only the component: its object stays
    } else {
        instance_ = this;
    }
    // Runs for a surplus component too, so rectTransformZoneLockPhoto has to be set on that one as
    // well.
    GetLimitLockCamera();
}

void TargetIconManager::OnFirstFrame() {
    if (EventManager* hub = EventManager::Instance()) {
        hub->AddEventPhoto(Callback<>::Bind(this, &TargetIconManager::EventPhoto));
    }
    InitDataScreen();
    fittedRevision_ = Screen::revision();
}

void TargetIconManager::OnUpdate() {
    if (fittedRevision_ == Screen::revision()) return;
    fittedRevision_ = Screen::revision();
    InitDataScreen();
    for (const TargetIconEntry& e : _icons) {
        if (TargetIcon* icon = e.icon.get()) icon->FitScreen(_screenWidth, _screenHeight);
    }
}

void TargetIconManager::OnDestroyed() {
    if (EventManager* hub = EventManager::Existing()) {
        hub->RemoveEventPhoto(Callback<>::Bind(this, &TargetIconManager::EventPhoto));
    }
}

void TargetIconManager::GetLimitLockCamera() {
    // Measured in the lock zone's own space, so the zone counts as centred on the canvas centre
    // and as wide as its larger extent from the pivot on each axis.
    const Rect r = rectTransformZoneLockPhoto->rect();
    // Takes the larger distance from the pivot as the half size. With xMin -300 and xMax 200 the
    // result is 300, so the zone reaches 300 units to both sides of the canvas centre.
    _limitXLock = std::abs(r.xMin()) > r.xMax() ? std::abs(r.xMin()) : r.xMax();
    _limitYLock = std::abs(r.yMin()) > r.yMax() ? std::abs(r.yMin()) : r.yMax();
}

void TargetIconManager::InitDataScreen() {
    const Canvas& canvas = *_canvas;
    const WidgetRect* rect = canvas.rectTransform();
    // Icons are placed in canvas units, so the canvas's own rectangle is preferred and the canvas
    // size serves only when it has none.
    const Vec2 size = rect ? rect->rect().size() : canvas.size();
    _screenWidth = size.x;
    _screenHeight = size.y;
}

// --- Icons -----------------------------------------------------------------------------------

int TargetIconManager::FindEntry(const SceneObject* targetTransform) const {
    if (!targetTransform) return -1;
    // More index entries than icons means the list was shortened or replaced, so the positions can
    // no longer be relied on. The index is dropped here and rebuilt just below.
    if (iconIndex_.size() > _icons.size()) iconIndex_.clear();
    if (iconIndex_.empty() && !_icons.empty()) {
        for (size_t i = 0; i < _icons.size(); ++i) {
            // An entry whose point is gone gets no index and so cannot be found again, though it
            // keeps its place in _icons and the positions after it stay valid.
            if (const SceneObject* o = _icons[i].target.get()) iconIndex_[o] = i;
        }
    }
    auto it = iconIndex_.find(targetTransform);
    if (it == iconIndex_.end() || it->second >= _icons.size()) return -1;
    // An entry whose point was destroyed does not stand for a new object at the same address.
    if (_icons[it->second].target.get() != targetTransform) return -1;
    return static_cast<int>(it->second);
}

TargetIcon* TargetIconManager::FindIcon(const SceneObject* targetTransform) const {
    const int i = FindEntry(targetTransform);
    // Null has two meanings here: the point has no entry, or it has one whose icon no longer
    // exists.
    return i < 0 ? nullptr : _icons[static_cast<size_t>(i)].icon.get();
}

void TargetIconManager::AddIcon(SceneObject* targetTransform, TypeObjectTarget typeOfObject,
                                Callback<bool> actionTargetCamera, Callback<> actionAfterPhoto) {
    if (!targetTransform) return;
    if (const int i = FindEntry(targetTransform); i >= 0) {
        // The icon keeps what it was made with; a destroyed one is not made again.
        if (TargetIcon* icon = _icons[static_cast<size_t>(i)].icon.get()) icon->gameObject().SetActive(true);
        // The callbacks passed in this time are dropped; whoever adds a known point again is still
        // served by the first ones.
        return;
    }
    TargetIcon* icon = InitIcon(targetTransform, typeOfObject, std::move(actionTargetCamera),
                                std::move(actionAfterPhoto));
    _icons.push_back(TargetIconEntry{Ref<SceneObject>(targetTransform), Ref<TargetIcon>(icon)});
    // List and index must grow together: the third entry is stored under position 2.
    iconIndex_[targetTransform] = _icons.size() - 1;
}

TargetIcon* TargetIconManager::InitIcon(SceneObject* targetObject, TypeObjectTarget typeOfObject,
                                        Callback<bool> targetCamera, Callback<> actionAfterPhoto) {
    const TargetIcon& templateIcon = *_targetIconTemplate;
    SceneObject& made = scene().Clone(templateIcon.gameObject(), _iconPosSpawn.get());
    TargetIcon* icon = made.GetComponent<TargetIcon>();
    // Captured by the callback as the icon's identity; IconLockChanged searches its list of locked
    // icons for this reference.
    const Ref<TargetIcon> iconRef(icon);
    // Each icon reports through its own callback, so the registry knows which target a lock
    // change belongs to and counts it once.
    auto report = Callback<bool, TypeObjectTarget>::Lambda(
        this, [this, iconRef](bool isAdd, TypeObjectTarget kind) { IconLockChanged(iconRef, isAdd, kind); });
    // The sizes are passed by value, so measuring the zone or canvas again changes later icons
    // only.
    icon->SettingTarget(typeOfObject, _screenWidth, _screenHeight, targetObject, _limitXLock, _limitYLock,
                        _cameraPhoto.get(), std::move(report), std::move(targetCamera), std::move(actionAfterPhoto));
    return icon;
}

void TargetIconManager::RemoveIcon(SceneObject* targetTransform) {
    const int i = FindEntry(targetTransform);
    if (i < 0) return;
    // Only hides the icon. The entry stays, so AddIcon for the same point shows this icon again
    // and makes no second clone.
    if (TargetIcon* icon = _icons[static_cast<size_t>(i)].icon.get()) icon->gameObject().SetActive(false);
}

// --- Tally -----------------------------------------------------------------------------------

void TargetIconManager::ClearTally() {
    // Both lists are cleared together. If lockedIcons_ kept its entries, a later unlock would pass
    // as counted and lower a tally that no longer includes it.
    _objectTargetIdCurrent.clear();
    lockedIcons_.clear();
}

void TargetIconManager::ResetIconTargetStartPhoto() {
    ClearTally();
    SceneObject& frame = *_zoneTakePhotoDone;
    // The pulse is stopped before the scale is set, otherwise a running tween would overwrite the
    // rest scale.
    Tweens::Kill(frame, false);
    frame.transform().SetLocalScale(Vec3(1.f));
}

void TargetIconManager::SetTargetObjectQuestData(const QuestGiver* questNPC) {
    if (questNPC) {
        _targetObjectQuest.clear();
        _targetObjectQuest = questNPC->GetAllTypeObjectNeedTargetOnQuest();
        _idQuest = questNPC->GetIDQuest();
        return;
    }
    _idQuest = -1;
    _targetObjectQuest.clear();
    ClearTally();
}

void TargetIconManager::IconLockChanged(const Ref<TargetIcon>& icon, bool isAdd, TypeObjectTarget typeObjectTarget) {
    lockedIcons_.erase(std::remove_if(lockedIcons_.begin(), lockedIcons_.end(),
                                      [](const Ref<TargetIcon>& r) { return r.missing(); }),
                       lockedIcons_.end());
    // Icons are matched one by one and not by kind, so two locked targets of the same kind count
    // as two.
    auto it = std::find(lockedIcons_.begin(), lockedIcons_.end(), icon);
    const bool counted = it != lockedIcons_.end();
    if (isAdd && !counted) {
        lockedIcons_.push_back(icon);
        EffectTargetConnectObject(true, typeObjectTarget);
    } else if (!isAdd && counted) {
        // The icon leaves the list before the tally changes, because AfterTallyChange calls out to
        // the hub and a listener may lead back here.
        lockedIcons_.erase(it);
        EffectTargetConnectObject(false, typeObjectTarget);
    } else {
        AfterTallyChange();  // already counted, or never counted: the tally stays
    }
}

void TargetIconManager::EffectTargetConnectObject(bool isAdd, TypeObjectTarget typeObjectTarget) {
    UpdateTally(isAdd, typeObjectTarget);
    AfterTallyChange();
}

// Keeps one record per kind and never one with a number of zero. Two locks of a kind take its
// number to 1 and then 2; the first unlock lowers it to 1 and the second removes the record. An
// empty list therefore means that nothing is counted.
void TargetIconManager::UpdateTally(bool isAdd, TypeObjectTarget typeObjectTarget) {
    auto it = std::find_if(_objectTargetIdCurrent.begin(), _objectTargetIdCurrent.end(),
                           [&](const std::shared_ptr<InforAQuest>& r) { return r && r->objectTarget == typeObjectTarget; });
    if (isAdd) {
        if (it != _objectTargetIdCurrent.end()) {
            ++(*it)->number;
        } else {
            auto record = std::make_shared<InforAQuest>();
            record->objectTarget = typeObjectTarget;
            record->number = 1;
            _objectTargetIdCurrent.push_back(std::move(record));
        }
        return;
    }
    if (it == _objectTargetIdCurrent.end()) return;
    if ((*it)->number - 1 <= 0) {
        _objectTargetIdCurrent.erase(it);
    } else {
        --(*it)->number;
    }
}

void TargetIconManager::AfterTallyChange() {
    const bool ok = CheckTargetConnect(_objectTargetIdCurrent, _targetObjectQuest);
    if (SceneObject* frame = _zoneTakePhotoDone.get()) {
        // Either branch starts a new tween, so the old one goes first and two never drive the
        // frame's scale together.
        Tweens::Kill(*frame, false);
        if (ok) {
            // A pulse stopped halfway leaves the frame at a scale in between. Starting from 1
            // keeps the swing between 1 and 1.1 however often the tally changes.
            frame->transform().SetLocalScale(Vec3(1.f));
            Tweens::Scale(*frame, Vec3(1.f + kFramePulseGrowth), kFramePulseSeconds)
                .SetLoops(-1, LoopType::Yoyo)
                .SetUpdate(true);
        } else {
            Tweens::Scale(*frame, Vec3(1.f), kFrameRestSeconds);
        }
    } else if (FirstReport("_zoneTakePhotoDone")) {
        // The shutter must still learn the result, so only the frame's pulse is skipped.
        Log::Error("{}: _zoneTakePhotoDone is missing: set it to the frame around the lock zone", DebugName());
    }
    // Sent after every report, even when the result is the same as before, so listeners must
    // accept repeats.
    if (EventManager* hub = EventManager::Instance()) hub->ActiveEventTargetObjectQuest(ok);
}

// --- Quest check -----------------------------------------------------------------------------

bool TargetIconManager::CheckTargetConnect(InforAQuestList& targetObjectCurrent,
                                           const InforAQuestList& targetObjectQuestNeedCheck) {
    if (targetObjectCurrent.empty()) return false;
    // The size test also keeps the loop below in range, since it indexes the tally by positions in
    // the quest's list.
    if (targetObjectQuestNeedCheck.empty() || targetObjectQuestNeedCheck.size() > targetObjectCurrent.size()) {
        return false;
    }
    // Reorders the caller's tally in place, which is why that parameter is not const; the numbers
    // stay as they are.
    CustomSortQuestListFollowSecondList(targetObjectCurrent, targetObjectQuestNeedCheck);
    for (size_t i = 0; i < targetObjectQuestNeedCheck.size(); ++i) {
        const InforAQuest* have = targetObjectCurrent[i].get();
        const InforAQuest* need = targetObjectQuestNeedCheck[i].get();
        if (!have || !need || have->objectTarget != need->objectTarget) return false;
        if (have->number >= need->number) return true;
    }
    return false;
}

void TargetIconManager::CustomSortQuestListFollowSecondList(InforAQuestList& listSort, const InforAQuestList& listRoot) {
    if (listSort.empty() || listRoot.empty()) return;
    const size_t n = std::min(listSort.size(), listRoot.size());
    for (size_t i = 0; i < n; ++i) {
        if (!listRoot[i]) return;
        const TypeObjectTarget kind = listRoot[i]->objectTarget;
        size_t j = 0;
        while (j < listSort.size() && (j == i || !listSort[j] || listSort[j]->objectTarget != kind)) ++j;
        if (j == listSort.size()) return;
        std::swap(listSort[i], listSort[j]);
    }
}

void TargetIconManager::EventPhoto() {
    // What stood hidden is taken at the shot itself: by the verdict, a second later, a swimming
    // monster may have come out from behind its rock.
    hiddenAtShot_ = HiddenRequiredKinds();
    if (!CheckTargetConnect(_objectTargetIdCurrent, _targetObjectQuest)) return;
    EventManager* hub = EventManager::Instance();
    if (!hub) return;
    // A copy: a reaction may change the active quest while the kinds are announced.
    const InforAQuestList required = _targetObjectQuest;
    for (const auto& r : required) {
        if (r) hub->ActiveEventActiveActionAfterPhoto(r->objectTarget);
    }
}

void TargetIconManager::CheckQuestTarget() {
    if (_idQuest == -1) {
        ReportShot(false);
        return;
    }
    if (!CheckTargetConnect(_objectTargetIdCurrent, _targetObjectQuest)) {
        Log::Info("photo faild");
        ReportShot(false);
        return;
    }
    // The report goes out before the quest closes, while the giver is still the active one.
    ReportShot(true);
    if (EventManager* hub = EventManager::Instance()) hub->ActiveEventTakePhoto(_idQuest);
}

void TargetIconManager::ReportShot(bool satisfied) {
    ShotReport report;
    report.idQuest = _idQuest;
    report.satisfied = satisfied;
    report.serial = lastShot_.serial + 1;
    for (const auto& need : _targetObjectQuest) {
        if (!need) continue;
        ShotReport::Line line;
        line.kind = need->objectTarget;
        line.need = need->number;
        for (const auto& have : _objectTargetIdCurrent) {
            if (have && have->objectTarget == line.kind) line.have = have->number;
        }
        line.hidden = std::find(hiddenAtShot_.begin(), hiddenAtShot_.end(), line.kind) != hiddenAtShot_.end();
        report.lines.push_back(line);
    }
    hiddenAtShot_.clear();
    lastShot_ = std::move(report);
    shotJudged_.Raise();
}

std::vector<TypeObjectTarget> TargetIconManager::HiddenRequiredKinds() const {
    std::vector<TypeObjectTarget> hidden;
    const Camera* photo = _cameraPhoto.get();
    if (!photo) return hidden;
    auto required = [this](TypeObjectTarget kind) {
        return std::any_of(_targetObjectQuest.begin(), _targetObjectQuest.end(),
                           [kind](const std::shared_ptr<InforAQuest>& r) { return r && r->objectTarget == kind; });
    };
    // Only targets whose icon has been seen: the player knows they are there. A target counts as
    // hidden when it lies inside the photo's view while its sight line is blocked (its icon is
    // then down), not when it is merely outside the view.
    for (const TargetIconEntry& entry : _icons) {
        const TargetIcon* icon = entry.icon.get();
        SceneObject* point = entry.target.get();
        if (!icon || !point || icon->gameObject().activeSelf()) continue;
        const TypeObjectTarget kind = icon->typeObjectTarget();
        if (!required(kind) || std::find(hidden.begin(), hidden.end(), kind) != hidden.end()) continue;
        const TargetObject* target = point->GetComponentInParent<TargetObject>();
        if (!target || !target->enabled() || !target->mainCamera()) continue;
        const Vec3 at = point->transform().position();
        const Vec3 v = photo->WorldToViewportPoint(at);
        if (!(v.x >= 0.f && v.x <= 1.f && v.y >= 0.f && v.y <= 1.f && v.z > 0.f)) continue;
        if (!target->IsVisibleToCamera(at)) hidden.push_back(kind);
    }
    return hidden;
}

}  // namespace sq
