#include "story/FirstPlayHints.h"

#include <cmath>

#include "camera/CameraPhotoController.h"
#include "core/QuestState.h"
#include "core/TypeObjectTarget.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "quests/QuestNPC.h"

namespace sq {

void FirstPlayHints::Describe(TypeBuilder<FirstPlayHints>& t) {
    using H = FirstPlayHints;
    t.Field("_hint", &H::_hint)
        .Field("_text", &H::_text)
        .Field("_player", &H::_player)
        .Field("_cameraPhotoController", &H::_cameraPhotoController)
        .Field("walkMetres", &H::walkMetres)
        .Field("turnDegrees", &H::turnDegrees)
        .Field("_walkHint", &H::_walkHint)
        .Field("_turnHint", &H::_turnHint)
        .Field("_questHint", &H::_questHint)
        .Field("_cameraHint", &H::_cameraHint)
        .Field("_nightHint", &H::_nightHint)
        .Field("_walked", &H::_walked)
        .Field("_turned", &H::_turned)
        .Field("_talked", &H::_talked)
        .Field("_raised", &H::_raised)
        .Field("_shownHint", &H::_shownHint)
        .Validate([](const H& h) -> std::optional<std::string> {
            if (h._hint.missing() || h._text.missing()) return "_hint and _text set to the hint card and its label";
            return std::nullopt;
        });
}

void FirstPlayHints::OnFirstFrame() {
    _hint->SetActive(false);
    _shownHint.clear();
}

const std::vector<Ref<QuestNPC>>& FirstPlayHints::Givers() const {
    if (!giversTaken_) {
        givers_ = QuestNPC::AllIn(scene());
        giversTaken_ = true;
    }
    return givers_;
}

bool FirstPlayHints::NightQuestOpen() const {
    for (const Ref<QuestNPC>& giver : Givers()) {
        const QuestNPC* q = giver.get();
        if (!q || !q->isShown() || q->GetQuestState() != QuestState::Active) continue;
        for (const auto& need : q->GetAllTypeObjectNeedTargetOnQuest()) {
            if (need && need->objectTarget == TypeObjectTarget::monsterNight) return true;
        }
    }
    return false;
}

const std::string& FirstPlayHints::Pick() {
    static const std::string kNone;
    if (!_walked) return _walkHint;
    if (!_turned) return _turnHint;
    if (!_talked) return _questHint;
    if (!_raised) return _cameraHint;
    if (NightQuestOpen()) return _nightHint;
    return kNone;
}

void FirstPlayHints::OnLateUpdate() {
    if (const SceneObject* player = _player.get()) {
        const Vec3 at = player->transform().position();
        const float yaw = player->transform().eulerAngles().y;
        if (!started_) {
            started_ = true;
            start_ = at;
            lastYaw_ = yaw;
        }
        if (std::hypot(at.x - start_.x, at.z - start_.z) >= walkMetres) _walked = true;
        // Degrees turned either way, across the 0/360 seam.
        float d = std::fmod(yaw - lastYaw_ + 540.f, 360.f) - 180.f;
        turned_ += std::abs(d);
        lastYaw_ = yaw;
        if (turned_ >= turnDegrees) _turned = true;
    }
    if (!_talked) {
        for (const Ref<QuestNPC>& giver : Givers()) {
            const QuestNPC* q = giver.get();
            if (q && q->isShown() && q->GetQuestState() != QuestState::WaitActive) _talked = true;
        }
    }
    const CameraPhotoController* camera = _cameraPhotoController.get();
    const bool cameraUp = camera && camera->isTurnOn();
    if (cameraUp) _raised = true;

    const std::string& want = cameraUp ? std::string() : Pick();
    if (want == _shownHint) return;
    _shownHint = want;
    _text->text = want;
    _hint->SetActive(!want.empty());
}

}  // namespace sq
