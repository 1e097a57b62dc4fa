#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class CameraPhotoController;
class Text;

/// The quest popup's checklist: one row per requirement of the active quest, a box per target
/// asked for, ticked live from the target registry's tally while the camera is up (three birds
/// asked, two locked: two ticked, one open). With the camera down every box is open.
class QuestChecklist : public Component {
public:
    static constexpr const char* kTypeName = "QuestChecklist";
    static void Describe(TypeBuilder<QuestChecklist>& t);

    /// Names of the kinds (girl, bird, monster, night monster) for one and for several.
    std::vector<std::string> kindNames{"the girl", "bird", "the pond monster", "the night monster"};
    std::vector<std::string> kindPlurals{"girls", "birds", "pond monsters", "night monsters"};

    /// Ticked boxes of each shown row (what the player sees), in requirement order.
    const std::vector<int32_t>& ticked() const { return _ticked; }
    /// Boxes of each shown row.
    const std::vector<int32_t>& boxes() const { return _boxes; }

    void OnLateUpdate() override;

private:
    void Refresh();
    std::string Boxes(int32_t ticked, int32_t boxes) const;

    std::vector<Ref<SceneObject>> _rows;  // a row's own object, hidden when unused (optional)
    std::vector<Ref<Text>> _rowTicks;    // a row's boxes (icon font)
    std::vector<Ref<Text>> _rowLabels;   // a row's words
    Ref<CameraPhotoController> _cameraPhotoController;
    std::string _glyphTicked = "\ue86c";  // check_circle
    std::string _glyphOpen = "\ue836";    // radio_button_unchecked
    std::string _tickedColor = "#5CD08A";
    std::vector<int32_t> _ticked;
    std::vector<int32_t> _boxes;
    std::vector<int32_t> shownTicked_{-1};  // what the labels show, to write them only on change
    std::vector<int32_t> shownBoxes_;
};

}  // namespace sq
