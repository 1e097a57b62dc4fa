#pragma once
#include <cstdint>

#include "platform/core/Callback.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Image;
class QuestNPC;
class Text;
class WidgetRect;

/// The on-screen card naming the active quest with its example picture. On a satisfying photo
/// it plays the completion burst first and only then shows the next quest or hides.
class PopupQuest : public Component {
public:
    static constexpr const char* kTypeName = "PopupQuest";
    static void Describe(TypeBuilder<PopupQuest>& t);

    /// Early in every phase: the popup subscribes to the take-photo event before the player's
    /// interaction does, so that a completion always plays its burst before the quest changes.
    static constexpr int kPhaseOrder = -100;

    /// Shows the quest's name and picture, or hides for none; deferred while a completion plays.
    void ShowDataQuest(QuestNPC* questNPC);
    /// A photo satisfied the active quest (the id is not used): burst, then the deferred change.
    void CompleQuest(int32_t valueFake);

    bool isDelayShowQuest() const { return _isDelayShowQuest; }
    Vec2 startPosForPopupDone() const { return _startPosForPopupDone; }
    const Callback<>& delayShowQuest() const { return _delayShowQuest; }

    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    // Applies a show (quest present) or a hide at once.
    void ApplyQuest(QuestNPC* questNPC);
    // The two steps of the completion sequence.
    void PlayCompletionBurst();
    void FinishCompletion();
    // What the deferred change does: the quest kept for it, or a hide when there is none.
    void ApplyDeferredQuest();

    Ref<Text> _textNameQuest;
    Ref<Image> _imageDemo;
    Ref<WidgetRect> _popupDone;
    Ref<WidgetRect> _zoneDone;
    Callback<> _delayShowQuest;  // delayShowQuest
    Vec2 _startPosForPopupDone{0.f, 0.f};
    bool _isDelayShowQuest = false;
    // The quest the deferred change will show (missing = hide); read by the deferred callback.
    Ref<QuestNPC> _delayedQuest;
};

}  // namespace sq
