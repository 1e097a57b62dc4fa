#include "targeting/ArrowTargetManager.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/QuestGiver.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "targeting/ArrowIcon.h"

namespace sq {
namespace {

// The frustum's left, right, bottom and top planes come first; near and far play no part.
constexpr size_t kSidePlanes = 4;

}  // namespace

void ArrowTargetManager::Describe(TypeBuilder<ArrowTargetManager>& t) {
    t.Field("poiterIcon", &ArrowTargetManager::poiterIcon)
        .Field("questNPCTemp", &ArrowTargetManager::questNPCTemp)
        .Field("arrowIconTemp", &ArrowTargetManager::arrowIconTemp)
        .Field("playerPos", &ArrowTargetManager::playerPos)
        .Field("cameraPos", &ArrowTargetManager::cameraPos)
        .Field("minDistance", &ArrowTargetManager::minDistance)
        .Field("distanceQuest", &ArrowTargetManager::distanceQuest)
        .Field("_centerScreenPoint", &ArrowTargetManager::_centerScreenPoint)
        .Validate([](const ArrowTargetManager& m) -> std::optional<std::string> {
            const ArrowIcon* icon = m.poiterIcon.get();
            if (!icon || !icon->gameObject().isTemplate()) {
                return "poiterIcon naming the arrow template (an object listed under templates, "
                       "with an ArrowIcon)";
            }
            if (m.playerPos.missing())
                return "playerPos naming the player's object (the line starts there)";
            if (!m.gameObject().GetComponentInParent<Canvas>()) {
                return "the manager on an object inside a Canvas (the arrow is a widget placed in "
                       "screen pixels)";
            }
            return std::nullopt;
        });
}

void ArrowTargetManager::OnFirstFrame() {
    cameraPos = Camera::main();
    _centerScreenPoint = Vec2(static_cast<float>(Screen::width()) * 0.5f,
                              static_cast<float>(Screen::height()) * 0.5f);
}

void ArrowTargetManager::AddPointerToList(QuestGiver* questPointer) {
    if (!questPointer) {
        if (ArrowIcon* arrow = arrowIconTemp.get()) {
            scene().Destroy(arrow->gameObject());
            RemovePointerToList(questNPCTemp.get());
        }
    }
    if (questNPCTemp.get() == questPointer) return;
    if (ArrowIcon* arrow = arrowIconTemp.get()) scene().Destroy(arrow->gameObject());
    arrowIconTemp.Reset();
    questNPCTemp = questPointer;
    // No giver, no arrow (a forgotten arrow must not come back pointing at nothing).
    if (!questPointer) return;
    // A manager made on demand, outside the scene file, has no template and shows nothing.
    const ArrowIcon* arrowTemplate = poiterIcon.get();
    if (!arrowTemplate) return;
    SceneObject& made = scene().Clone(arrowTemplate->gameObject(), &gameObject());
    arrowIconTemp = made.GetComponent<ArrowIcon>();
}

void ArrowTargetManager::RemovePointerToList(QuestGiver* questPointer) {
    if (questNPCTemp.get() != questPointer) return;
    questNPCTemp.Reset();
    arrowIconTemp.Reset();
}

void ArrowTargetManager::OnPhysicsStep() {
    QuestGiver* quest = questNPCTemp.get();
    ArrowIcon* arrow = arrowIconTemp.get();
    if (!quest || !arrow) return;
    const std::array<Plane, 6> planes = cameraPos->FrustumPlanes();
    // The giver aims the arrow at its quest position from its first frame on; until then, at
    // itself.
    const SceneObject* questPos = quest->GetQuestPos();
    const Vec3 q = (questPos ? questPos->transform() : quest->transform()).position();
    const Vec3 p = playerPos->transform().position();
    const Vec3 d = q - p;
    const Vec3 dir = Normalize(d);  // zero when the giver stands where the player does
    const Ray ray(p, dir);
    minDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < kSidePlanes; ++i) {
        float t = 0.f;
        if (planes[i].Raycast(ray, t) && t < minDistance) minDistance = t;
    }
    distanceQuest = Magnitude(d);
    SceneObject& arrowObject = arrow->gameObject();
    const bool leavesView = minDistance < distanceQuest;
    if (leavesView != arrowObject.activeSelf()) arrowObject.SetActive(leavesView);
    minDistance = Clamp(minDistance, 0.f, distanceQuest);
    MoveAndRotateArrow(*arrow, p + dir * minDistance);
}

void ArrowTargetManager::MoveAndRotateArrow(ArrowIcon& arrowPointerIcon, Vec3 worldPoint) {
    const Vec3 s = cameraPos->WorldToScreenPoint(worldPoint);
    // On the camera (a giver standing on it) or behind it the projection means nothing: the
    // arrow keeps its last place and turn rather than taking an undefined one.
    if (!(s.z > kMinScreenDepth) || !std::isfinite(s.x) || !std::isfinite(s.y)) return;
    arrowPointerIcon.MoveIcon(Vec3(s.x, s.y, 0.f));
    arrowPointerIcon.RotateToDirection(
        Vec2(_centerScreenPoint.x - s.x, _centerScreenPoint.y - s.y));
}

}  // namespace sq
