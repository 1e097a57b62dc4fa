#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "targeting/ShotReport.h"

namespace sq {

class CameraPhotoController;
class Image;
class PlayerManager;
class Text;

/// The card that gives the verdict on every shot, over the shown photo: "Quest complete!" with
/// the giver's name and the photo when it closed the quest, otherwise "Not quite" and what was
/// missing, read from the target registry's tally ("2 of 3 birds", "Lily isn't in the frame",
/// "the pond monster is hidden"). It goes when the photo is put away (continue or exit).
class ShotVerdict : public Component {
public:
    static constexpr const char* kTypeName = "ShotVerdict";
    static void Describe(TypeBuilder<ShotVerdict>& t);

    /// What a target kind is called on the card, in the kind's order (girl, bird, monster, night
    /// monster): the name of one, and of several.
    std::vector<std::string> kindNames{"the girl", "bird", "the pond monster", "the night monster"};
    std::vector<std::string> kindPlurals{"girls", "birds", "pond monsters", "night monsters"};

    /// The card's lines for a photo that closed the quest of `giverName`, or failed, or was taken
    /// with no quest open (`report.idQuest` -1).
    struct Wording {
        std::string title;
        std::string detail;
        bool success = false;
    };
    Wording Word(const ShotReport& report, const std::string& giverName) const;
    /// One missing requirement in words, or "" when it is met.
    std::string Missing(const ShotReport::Line& line) const;

    /// The card pops up from this scale to its own over this many real seconds.
    static constexpr float kPopFrom = 0.9f;
    static constexpr float kPopSeconds = 0.25f;

    /// The card is up.
    bool shown() const { return shownSerial_ != 0; }

    void OnFirstFrame() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;

private:
    void Judged();
    void Hide();
    const std::string& Name(TypeObjectTarget kind, bool plural) const;

    Ref<SceneObject> _card;
    Ref<Text> _title;
    Ref<Text> _detail;
    Ref<Text> _badge;
    Ref<Image> _photo;
    Ref<CameraPhotoController> _cameraPhotoController;
    Ref<PlayerManager> _playerManager;
    std::string _titleDone = "Quest complete!";
    std::string _titleMissed = "Not quite";
    std::string _titleNoQuest = "Nice shot!";
    std::string _detailNoQuest = "Look for someone with a ! to get a quest";
    std::string _badgeDone = "\ue86c";    // check_circle
    std::string _badgeMissed = "\ue5d5";  // refresh: try again
    Color _badgeDoneColor{0.361f, 0.816f, 0.541f, 1.f};    // #5CD08A
    Color _badgeMissedColor{1.f, 0.478f, 0.349f, 1.f};     // #FF7A59

    int32_t shownSerial_ = 0;    // the report on the card, 0 while hidden
    bool photoSeen_ = false;     // the player has the photo in front of them since the card came
    bool subscribed_ = false;
};

}  // namespace sq
