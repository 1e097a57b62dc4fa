#include "story/QuestEnding.h"

#include "camera/CameraPhotoController.h"
#include "camera/PhotoAlbum.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "player/PlayerManager.h"
#include "quests/QuestNPC.h"
#include "world/monsters/LightController.h"

namespace sq {

void QuestEnding::Describe(TypeBuilder<QuestEnding>& t) {
    using E = QuestEnding;
    t.Field("_card", &E::_card)
        .Field("_title", &E::_title)
        .Field("_detail", &E::_detail)
        .Field("_photos", &E::_photos)
        .Field("_captions", &E::_captions)
        .Field("_album", &E::_album)
        .Field("_playerManager", &E::_playerManager)
        .Field("_cameraPhotoController", &E::_cameraPhotoController)
        .Field("_lightController", &E::_lightController)
        .Field("onWalkOn", &E::onWalkOn)
        .Field("_liftSeconds", &E::_liftSeconds)
        .Field("_titleText", &E::_titleText)
        .Field("_detailText", &E::_detailText)
        .Field("_ended", &E::_ended)
        .Field("_nightLifted", &E::_nightLifted)
        .Operation("WalkOn", &E::WalkOn)
        .Validate([](const E& e) -> std::optional<std::string> {
            if (e._card.missing()) return "_card set to the closing card";
            if (e._photos.size() != e._captions.size()) return "as many _captions as _photos";
            return BoundListener::Check(e.onWalkOn, "onWalkOn");
        });
}

const std::vector<Ref<QuestNPC>>& QuestEnding::Givers() const {
    if (!giversTaken_) {
        givers_ = QuestNPC::AllIn(scene());
        giversTaken_ = true;
    }
    return givers_;
}

bool QuestEnding::allQuestsDone() const {
    bool any = false;
    for (const Ref<QuestNPC>& giver : Givers()) {
        const QuestNPC* q = giver.get();
        if (!q || !q->isShown()) continue;
        any = true;
        if (q->GetQuestState() != QuestState::Done && q->GetQuestState() != QuestState::Failed) return false;
    }
    return any;
}

void QuestEnding::OnFirstFrame() {
    if (SceneObject* card = _card.get()) card->SetActive(false);
}

void QuestEnding::OnLateUpdate() {
    if (_ended || !allQuestsDone()) return;
    // The last verdict comes first: the card waits until that photo is put away and the photo
    // camera takes input again.
    const PlayerManager* player = _playerManager.get();
    const CameraPhotoController* camera = _cameraPhotoController.get();
    if (player && player->isShowPhoto()) return;
    if (camera && !camera->canPhoto()) return;
    ShowClosingCard();
}

void QuestEnding::ShowClosingCard() {
    _ended = true;
    if (Text* title = _title.get()) title->text = _titleText;
    if (Text* detail = _detail.get()) detail->text = _detailText;
    std::vector<const PhotoAlbum::Photo*> shots;
    if (const PhotoAlbum* album = _album.get()) shots = album->QuestPhotos();
    for (size_t i = 0; i < _photos.size(); ++i) {
        Image* image = _photos[i].get();
        Text* caption = i < _captions.size() ? _captions[i].get() : nullptr;
        const PhotoAlbum::Photo* p = i < shots.size() ? shots[i] : nullptr;
        if (image) {
            image->gameObject().SetActive(p != nullptr);
            if (p && p->picture) {
                image->sprite = Sprite::Create(p->picture, Rect(0.f, 0.f, static_cast<float>(p->picture->width()),
                                                                static_cast<float>(p->picture->height())));
            }
        }
        if (caption) caption->text = p ? p->questName : "";
    }
    SceneObject& card = *_card;
    card.SetActive(true);
    Tweens::Kill(card, false);
    card.transform().SetLocalScale(Vec3(kPopFrom));
    Tweens::Scale(card, Vec3(1.f), kPopSeconds).SetEase(Ease::OutCubic);
}

void QuestEnding::WalkOn() {
    if (!_ended || _nightLifted) return;
    _nightLifted = true;
    Tweens::Kill(*_card, true);
    _card->SetActive(false);
    // Walking on means walking: a camera still up comes down.
    if (PlayerManager* player = _playerManager.get()) {
        const CameraPhotoController* camera = _cameraPhotoController.get();
        if (camera && camera->isTurnOn()) player->TurnCamera();
    }
    StartRoutine(LiftNight());
    BoundListener::InvokeAll(onWalkOn, *this, "onWalkOn");
}

Routine QuestEnding::LiftNight() {
    LightController* night = _lightController.get();
    if (!night) co_return;
    // From wherever the night stands now back to the day the fade started from, the same way
    // the night came: light, sky exposure and fog together, linear in game time.
    Light* light = night->_light.get();
    Environment* env = Environment::Current();
    const float from = light ? light->intensity : night->endValue;
    const Color fogFrom = env ? env->fogColor : night->colorEnd;
    const float to = night->startValue;
    const Color fogTo = night->colorStart;
    float elapsed = 0.f;
    while (true) {
        const float t = _liftSeconds > 0.f ? Clamp(elapsed / _liftSeconds, 0.f, 1.f) : 1.f;
        const float v = from + (to - from) * t;
        if (Light* l = night->_light.get()) l->intensity = v;
        if (Environment* sky = night->skybox.get()) sky->skyMaterial().SetFloat("_Exposure", v);
        if (Environment* e = Environment::Current()) {
            e->fogColor = Color(fogFrom.r + (fogTo.r - fogFrom.r) * t, fogFrom.g + (fogTo.g - fogFrom.g) * t,
                                fogFrom.b + (fogTo.b - fogFrom.b) * t, fogFrom.a + (fogTo.a - fogFrom.a) * t);
        }
        if (t >= 1.f) break;
        elapsed += scene().time().deltaTime();
        co_await WaitNextFrame{};
    }
}

}  // namespace sq
