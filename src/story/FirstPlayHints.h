#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class QuestNPC;
class CameraPhotoController;
class Text;

/// First-play guidance: one short hint at a time, each shown until the player has done it once
/// (walk, turn, talk to someone with a "!", raise the camera), and while the night quest is open
/// a hint on how to find its monster in the dark. Hidden while the camera is up.
class FirstPlayHints : public Component {
public:
    static constexpr const char* kTypeName = "FirstPlayHints";
    static void Describe(TypeBuilder<FirstPlayHints>& t);

    /// Metres walked and degrees turned that count as having walked and turned.
    float walkMetres = 1.5f;
    float turnDegrees = 25.f;

    /// The hint on screen, "" for none.
    const std::string& shownHint() const { return _shownHint; }

    void OnFirstFrame() override;
    void OnLateUpdate() override;

private:
    const std::string& Pick();
    bool NightQuestOpen() const;

    Ref<SceneObject> _hint;
    Ref<Text> _text;
    Ref<SceneObject> _player;
    Ref<CameraPhotoController> _cameraPhotoController;
    std::string _walkHint = "Drag up to walk";
    std::string _turnHint = "Drag sideways to turn";
    std::string _questHint = "A ! means someone has a quest: walk up and tap Talk!";
    std::string _cameraHint = "Tap the camera button to take a photo";
    std::string _nightHint = "Look for two glowing eyes in the dark";
    bool _walked = false;
    bool _turned = false;
    bool _talked = false;
    bool _raised = false;
    std::string _shownHint;

    Vec3 start_{0.f};
    float lastYaw_ = 0.f;
    float turned_ = 0.f;
    bool started_ = false;
    // The scene's givers, taken on first use (a play adds none).
    const std::vector<Ref<QuestNPC>>& Givers() const;
    mutable std::vector<Ref<QuestNPC>> givers_;
    mutable bool giversTaken_ = false;
};

}  // namespace sq
