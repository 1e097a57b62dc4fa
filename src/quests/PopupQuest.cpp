#include "quests/PopupQuest.h"

#include <optional>
#include <string>

#include "camera/EffectComple.h"
#include "core/EventManager.h"
#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetRect.h"
#include "quests/QuestNPC.h"

namespace sq {

void PopupQuest::Describe(TypeBuilder<PopupQuest>& t) {
    t.Field("_textNameQuest", &PopupQuest::_textNameQuest)
        .Field("_imageDemo", &PopupQuest::_imageDemo)
        .Field("_popupDone", &PopupQuest::_popupDone)
        .Field("_zoneDone", &PopupQuest::_zoneDone)
        .Field("_startPosForPopupDone", &PopupQuest::_startPosForPopupDone)
        .Field("_isDelayShowQuest", &PopupQuest::_isDelayShowQuest)
        .Order(kPhaseOrder)
        .Operation("CompleQuest", &PopupQuest::CompleQuest)
        .Validate([](const PopupQuest& p) -> std::optional<std::string> {
            // Its first frame subscribes to the photo event and hides the card; a popup that
            // starts hidden would first run it when a quest shows it, and hide that quest.
            if (!p.enabled() || !p.gameObject().activeInHierarchy()) {
                return "the popup enabled and on an object active at load (it hides itself on its first frame)";
            }
            if (p._textNameQuest.missing() || p._imageDemo.missing()) {
                return "_textNameQuest and _imageDemo set to the popup's name label and picture";
            }
            if (p._popupDone.missing() || p._zoneDone.missing()) {
                return "_popupDone and _zoneDone set to the done element and the done zone";
            }
            return std::nullopt;
        });
}

void PopupQuest::OnFirstFrame() {
    WidgetRect& zone = *_zoneDone;
    const Vec2 p = zone.anchoredPosition();
    const float h = zone.rect().height;
    // The zone's own position moved by its height in y: at y 100 with height 50, the done element
    // starts at y 150.
    _startPosForPopupDone = Vec2(p.x, p.y + h);
    _popupDone->SetAnchoredPosition(_startPosForPopupDone);
    if (EventManager* hub = EventManager::Instance()) {
        hub->AddEventTakePhoto(EventTakePhoto::Bind(this, &PopupQuest::CompleQuest));
    }
    zone.gameObject().SetActive(true);
    // Hiding does not unsubscribe, so CompleQuest still receives photo events while the card is
    // hidden.
    gameObject().SetActive(false);
}

void PopupQuest::OnDestroyed() {
    if (EventManager* hub = EventManager::Existing()) {
        hub->RemoveEventTakePhoto(EventTakePhoto::Bind(this, &PopupQuest::CompleQuest));
    }
}

void PopupQuest::ShowDataQuest(QuestNPC* questNPC) {
    if (!_isDelayShowQuest) {
        ApplyQuest(questNPC);
        return;
    }
    // Only the latest change waits for the burst; it replaces any earlier one.
    _delayedQuest = questNPC;
    // The callback carries no quest; ApplyDeferredQuest reads it from _delayedQuest, so the two
    // are set together.
    _delayShowQuest = Callback<>::Bind(this, &PopupQuest::ApplyDeferredQuest);
}

void PopupQuest::ApplyQuest(QuestNPC* questNPC) {
    // A null quest means there is nothing to show and hides the card, whether it arrives directly
    // or from the deferred path.
    if (!questNPC) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    _textNameQuest->text = questNPC->GetTextNameQuest();
    _imageDemo->sprite = questNPC->GetImageQuest();
}

void PopupQuest::ApplyDeferredQuest() {
    // Cleared before applying, so a ShowDataQuest call made during ApplyQuest goes straight
    // through instead of being stored and then dropped by FinishCompletion.
    _isDelayShowQuest = false;
    ApplyQuest(_delayedQuest.get());
}

void PopupQuest::CompleQuest(int32_t /*valueFake*/) {
    // Raised at once rather than in the sequence, so that quest changes arriving before its first
    // step are held back too.
    _isDelayShowQuest = true;
    if (SceneObject* done = _popupDone.get() ? &_popupDone->gameObject() : nullptr) Tweens::Kill(*done, false);
    // Both steps at the tween system's next update, on real time so that a paused game still
    // finishes the completion.
    Tweens::Sequence(scene())
        .AppendCallback(Callback<>::Bind(this, &PopupQuest::PlayCompletionBurst))
        .AppendCallback(Callback<>::Bind(this, &PopupQuest::FinishCompletion))
        .SetUpdate(true);
}

void PopupQuest::PlayCompletionBurst() {
    // The burst is optional; without an EffectComple the sequence still goes on to
    // FinishCompletion.
    if (EffectComple* effects = EffectComple::Instance()) effects->RandomPosEffectAndShowEffect();
}

void PopupQuest::FinishCompletion() {
    const Callback<> deferred = _delayShowQuest;
    if (deferred) deferred();
    // Emptied only after the call, because ApplyDeferredQuest still needs _delayedQuest; left set,
    // the old change would be applied again at the next completion.
    _delayShowQuest = Callback<>();
    _delayedQuest.Reset();
    // Needed when no change was stored: ApplyDeferredQuest did not run then, and a flag left on
    // would hold back later quest changes until another photo.
    _isDelayShowQuest = false;
}

}  // namespace sq
