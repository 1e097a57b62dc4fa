#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/BoundListener.h"

namespace sq {

class QuestNPC;
class CameraPhotoController;
class Image;
class LightController;
class PhotoAlbum;
class PlayerManager;
class Text;

/// The end of a play: once the last open quest has closed and its photo is put away, a closing
/// card shows this play's successful photos with the quests they closed. Its button lets the
/// player walk on: the card goes, night lifts back to day and the scene's listeners run (the
/// night monster calms down).
class QuestEnding : public Component {
public:
    static constexpr const char* kTypeName = "QuestEnding";
    static void Describe(TypeBuilder<QuestEnding>& t);

    /// The card pops up from this scale to its own over this many game seconds.
    static constexpr float kPopFrom = 0.9f;
    static constexpr float kPopSeconds = 0.3f;

    /// Game seconds night takes to lift.
    float _liftSeconds = 3.f;

    /// Every quest of the scene has closed.
    bool allQuestsDone() const;
    bool ended() const { return _ended; }

    /// The closing card's button: close it, lift the night, run `onWalkOn`.
    void WalkOn();

    void OnFirstFrame() override;
    void OnLateUpdate() override;

private:
    void ShowClosingCard();
    Routine LiftNight();

    Ref<SceneObject> _card;
    Ref<Text> _title;
    Ref<Text> _detail;
    std::vector<Ref<Image>> _photos;
    std::vector<Ref<Text>> _captions;
    Ref<PhotoAlbum> _album;
    Ref<PlayerManager> _playerManager;
    Ref<CameraPhotoController> _cameraPhotoController;
    Ref<LightController> _lightController;
    std::vector<BoundListener> onWalkOn;
    std::string _titleText = "Every quest is done!";
    std::string _detailText = "Thank you for the photos.";
    bool _ended = false;        // the closing card has been shown
    bool _nightLifted = false;  // the player walked on
    // The scene's givers, taken on first use (a play adds none).
    const std::vector<Ref<QuestNPC>>& Givers() const;
    mutable std::vector<Ref<QuestNPC>> givers_;
    mutable bool giversTaken_ = false;
};

}  // namespace sq
