#include "quests/QuestChecklist.h"

#include <algorithm>

#include "camera/CameraPhotoController.h"
#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "targeting/TargetIconManager.h"

namespace sq {
namespace {

// A kind asked for more often than this shows its count in words instead of one box each.
constexpr int32_t kMaxBoxes = 5;

}  // namespace

void QuestChecklist::Describe(TypeBuilder<QuestChecklist>& t) {
    using C = QuestChecklist;
    t.Field("_rows", &C::_rows)
        .Field("_rowTicks", &C::_rowTicks)
        .Field("_rowLabels", &C::_rowLabels)
        .Field("_cameraPhotoController", &C::_cameraPhotoController)
        .Field("kindNames", &C::kindNames)
        .Field("kindPlurals", &C::kindPlurals)
        .Field("_glyphTicked", &C::_glyphTicked)
        .Field("_glyphOpen", &C::_glyphOpen)
        .Field("_tickedColor", &C::_tickedColor)
        .Field("_ticked", &C::_ticked)
        .Field("_boxes", &C::_boxes)
        .Validate([](const C& c) -> std::optional<std::string> {
            if (c._rowTicks.size() != c._rowLabels.size()) return "as many _rowLabels as _rowTicks (one per row)";
            if (!c._rows.empty() && c._rows.size() != c._rowTicks.size()) return "_rows empty or one per row";
            return std::nullopt;
        });
}

void QuestChecklist::OnLateUpdate() { Refresh(); }

std::string QuestChecklist::Boxes(int32_t ticked, int32_t boxes) const {
    std::string s;
    if (ticked > 0) {
        s += "<color=" + _tickedColor + ">";
        for (int32_t i = 0; i < ticked; ++i) s += _glyphTicked;
        s += "</color>";
    }
    for (int32_t i = ticked; i < boxes; ++i) s += _glyphOpen;
    return s;
}

void QuestChecklist::Refresh() {
    const TargetIconManager* registry = TargetIconManager::Instance();
    const CameraPhotoController* camera = _cameraPhotoController.get();
    // Only a raised camera has a tally of its own; walking, last aim's locks mean nothing.
    const bool live = registry && (!camera || camera->isTurnOn());
    _ticked.clear();
    _boxes.clear();
    std::vector<std::string> labels;
    if (registry) {
        for (const auto& need : registry->targetObjectQuestList()) {
            if (!need || need->number <= 0) continue;
            int32_t have = 0;
            if (live) {
                for (const auto& r : registry->objectTargetIdCurrent()) {
                    if (r && r->objectTarget == need->objectTarget) have = r->number;
                }
            }
            _ticked.push_back(std::min(have, need->number));
            _boxes.push_back(need->number);
            const int i = static_cast<int>(need->objectTarget);
            const auto& names = need->number > 1 ? kindPlurals : kindNames;
            std::string name = i >= 0 && static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : "";
            labels.push_back(need->number > 1 ? std::to_string(need->number) + " " + name : name);
        }
    }
    if (_ticked == shownTicked_ && _boxes == shownBoxes_) return;
    shownTicked_ = _ticked;
    shownBoxes_ = _boxes;
    for (size_t row = 0; row < _rowTicks.size(); ++row) {
        Text* ticks = _rowTicks[row].get();
        Text* label = row < _rowLabels.size() ? _rowLabels[row].get() : nullptr;
        const bool used = row < _ticked.size();
        if (SceneObject* r = row < _rows.size() ? _rows[row].get() : nullptr) {
            r->SetActive(used);
        } else {
            for (Text* t : {ticks, label}) {
                if (t) t->gameObject().SetActive(used);
            }
        }
        if (!used) continue;
        const int32_t n = _boxes[row], k = _ticked[row];
        if (ticks) ticks->text = n <= kMaxBoxes ? Boxes(k, n) : Boxes(k > 0 ? 1 : 0, 1);
        if (label) {
            label->text = n <= kMaxBoxes ? labels[row]
                                         : labels[row] + " (" + std::to_string(k) + "/" + std::to_string(n) + ")";
        }
    }
}

}  // namespace sq
