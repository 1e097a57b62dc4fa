#include "quests/ShotVerdict.h"

#include <string>

#include "camera/CameraPhotoController.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "player/PlayerManager.h"
#include "quests/QuestNPC.h"
#include "targeting/TargetIconManager.h"

namespace sq {

void ShotVerdict::Describe(TypeBuilder<ShotVerdict>& t) {
    using V = ShotVerdict;
    t.Field("_card", &V::_card)
        .Field("_title", &V::_title)
        .Field("_detail", &V::_detail)
        .Field("_badge", &V::_badge)
        .Field("_photo", &V::_photo)
        .Field("_cameraPhotoController", &V::_cameraPhotoController)
        .Field("_playerManager", &V::_playerManager)
        .Field("kindNames", &V::kindNames)
        .Field("kindPlurals", &V::kindPlurals)
        .Field("_titleDone", &V::_titleDone)
        .Field("_titleMissed", &V::_titleMissed)
        .Field("_titleNoQuest", &V::_titleNoQuest)
        .Field("_detailNoQuest", &V::_detailNoQuest)
        .Field("_badgeDone", &V::_badgeDone)
        .Field("_badgeMissed", &V::_badgeMissed)
        .Field("_badgeDoneColor", &V::_badgeDoneColor)
        .Field("_badgeMissedColor", &V::_badgeMissedColor)
        .Field("_shownSerial", &V::shownSerial_)
        .Validate([](const V& v) -> std::optional<std::string> {
            if (v._card.missing() || v._title.missing() || v._detail.missing()) {
                return "_card, _title and _detail set to the verdict card and its two labels";
            }
            return std::nullopt;
        });
}

const std::string& ShotVerdict::Name(TypeObjectTarget kind, bool plural) const {
    static const std::string kSomething = "something";
    const auto& names = plural ? kindPlurals : kindNames;
    const int i = static_cast<int>(kind);
    if (i < 0 || static_cast<size_t>(i) >= names.size()) return kSomething;
    return names[static_cast<size_t>(i)];
}

std::string ShotVerdict::Missing(const ShotReport::Line& line) const {
    if (line.met()) return "";
    if (line.need > 1) {
        // Counted kinds say how far the photo got; a hidden one is worth a hint.
        std::string s = std::to_string(line.have) + " of " + std::to_string(line.need) + " " + Name(line.kind, true);
        if (line.hidden) s += ", one is hidden";
        return s;
    }
    const std::string& name = Name(line.kind, false);
    return name + (line.hidden ? " is hidden" : " isn't in the frame");
}

ShotVerdict::Wording ShotVerdict::Word(const ShotReport& report, const std::string& giverName) const {
    Wording w;
    if (report.idQuest == -1) {
        w.title = _titleNoQuest;
        w.detail = _detailNoQuest;
        return w;
    }
    if (report.satisfied) {
        w.success = true;
        w.title = _titleDone;
        w.detail = giverName.empty() ? std::string() : "For " + giverName;
        return w;
    }
    w.title = _titleMissed;
    for (const ShotReport::Line& line : report.lines) {
        const std::string m = Missing(line);
        if (m.empty()) continue;
        if (!w.detail.empty()) w.detail += "\n";
        w.detail += m;
    }
    // Every line met and still no verdict: the locks came in the wrong order of kinds.
    if (w.detail.empty()) w.detail = "frame them all at once";
    return w;
}

void ShotVerdict::OnFirstFrame() {
    Hide();
    if (TargetIconManager* registry = TargetIconManager::Instance()) {
        registry->onShotJudged().Add(Callback<>::Bind(this, &ShotVerdict::Judged));
        subscribed_ = true;
    }
}

void ShotVerdict::OnDestroyed() {
    if (!subscribed_) return;
    if (TargetIconManager* registry = TargetIconManager::Instance()) {
        registry->onShotJudged().Remove(Callback<>::Bind(this, &ShotVerdict::Judged));
    }
}

void ShotVerdict::Judged() {
    const TargetIconManager* registry = TargetIconManager::Instance();
    if (!registry) return;
    const ShotReport& report = registry->lastShot();
    std::string giver;
    if (report.idQuest != -1) {
        for (const QuestNPC* q : scene().FindActiveComponents<QuestNPC>()) {
            if (q->GetIDQuest() == report.idQuest) giver = q->gameObject().name();
        }
    }
    const Wording w = Word(report, giver);
    _title->text = w.title;
    _detail->text = w.detail;
    if (Text* badge = _badge.get()) {
        badge->text = w.success ? _badgeDone : _badgeMissed;
        badge->color = w.success ? _badgeDoneColor : _badgeMissedColor;
    }
    if (Image* photo = _photo.get()) {
        const CameraPhotoController* camera = _cameraPhotoController.get();
        const auto& crop = camera ? camera->spriteTexture() : nullptr;
        photo->sprite = crop ? Sprite::Create(crop, Rect(0.f, 0.f, static_cast<float>(crop->width()),
                                                          static_cast<float>(crop->height())))
                             : nullptr;
    }
    SceneObject& card = *_card;
    card.SetActive(true);
    // A short eased pop, in real time like the photo sequence it belongs to.
    Tweens::Kill(card, false);
    card.transform().SetLocalScale(Vec3(kPopFrom));
    Tweens::Scale(card, Vec3(1.f), kPopSeconds).SetEase(Ease::OutCubic).SetUpdate(true);
    shownSerial_ = report.serial == 0 ? 1 : report.serial;
    photoSeen_ = false;
}

void ShotVerdict::OnLateUpdate() {
    if (!shown()) return;
    // The card belongs to the shown photo: it goes with it, whether the player continues or
    // lowers the camera.
    const PlayerManager* player = _playerManager.get();
    const CameraPhotoController* camera = _cameraPhotoController.get();
    const bool showing = (!player || player->isShowPhoto()) && (!camera || camera->isTurnOn());
    if (showing) {
        photoSeen_ = true;
    } else if (photoSeen_ || !player) {
        Hide();
    }
}

void ShotVerdict::Hide() {
    if (SceneObject* card = _card.get()) {
        Tweens::Kill(*card, true);
        card->SetActive(false);
    }
    shownSerial_ = 0;
    photoSeen_ = false;
}

}  // namespace sq
