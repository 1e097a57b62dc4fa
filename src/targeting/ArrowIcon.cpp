#include "targeting/ArrowIcon.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/Scene.h"
#include "platform/ui/WidgetRect.h"

namespace sq {
namespace {

// Degrees per radian, as the arrow's turn has always been computed.
constexpr float kDegreesPerRadian = 57.29578f;
// Below this product of lengths the direction counts as none (the arrow stays upright).
constexpr double kMinLengthProduct = 1e-15;

}  // namespace

void ArrowIcon::Describe(TypeBuilder<ArrowIcon>& t) {
    t.Field("_glyph", &ArrowIcon::_glyph)
        .Field("_glyphInset", &ArrowIcon::_glyphInset)
        .Operation("DestroyArrow", &ArrowIcon::DestroyArrow)
        .Validate([](const ArrowIcon& a) -> std::optional<std::string> {
            if (!a.gameObject().GetComponent<WidgetRect>()) {
                return "a WidgetRect on the arrow's own object (the arrow is placed by its widget "
                       "rectangle)";
            }
            return std::nullopt;
        });
}

void ArrowIcon::OnFirstFrame() {
    gameObject().SetActive(false);
}

void ArrowIcon::MoveIcon(Vec3 posInput) {
    // A widget's place is its rectangle's: the object's own position is not what is drawn.
    if (WidgetRect* rect = GetComponent<WidgetRect>()) {
        rect->SetPosition(posInput);
    } else {
        transform().SetPosition(posInput);
    }
}

void ArrowIcon::RotateToDirection(Vec2 directionInput) {
    const float angle = DirectionToAngle(Vec3(directionInput.x, directionInput.y, 0.f));
    transform().SetEulerAngles(Vec3(0.f, 0.f, angle));
    // The turn above takes the screen's up to the direction's mirror image about the vertical
    // (at the top and bottom edges it points inwards, at the sides outwards). A child turned by
    // twice the opposite shows the true direction: its up points at the screen's middle.
    WidgetRect* glyph = _glyph.get();
    if (!glyph) return;
    const float back = -2.f * angle;
    glyph->transform().SetLocalEulerAngles(Vec3(0.f, 0.f, back));
    const float rad = back / kDegreesPerRadian;
    // The inset, along the glyph's up, in the arrow's own (turned) frame.
    glyph->SetAnchoredPosition(Vec2(-std::sin(rad), std::cos(rad)) * _glyphInset);
}

void ArrowIcon::DestroyArrow() {
    scene().Destroy(gameObject());
}

float ArrowIcon::DirectionToAngle(Vec3 direction) {
    const Vec3 up = kVecUp;
    const double n = std::sqrt(static_cast<double>(SqrMagnitude(up)) *
                               static_cast<double>(SqrMagnitude(direction)));
    if (n < kMinLengthProduct) return 0.f;
    const float c =
        Clamp(static_cast<float>(static_cast<double>(glm::dot(up, direction)) / n), -1.f, 1.f);
    const float angle = std::acos(c) * kDegreesPerRadian;
    return direction.x < 0.f ? -angle : angle;
}

}  // namespace sq
