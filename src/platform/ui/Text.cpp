#include "platform/ui/Text.h"

#include "platform/core/FieldJson.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/WidgetRect.h"

namespace sq {

void Text::Describe(TypeBuilder<Text>& t) {
    DescribeGraphic(t);
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("font", &Text::font)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing);
}
namespace {

// Measured at the canvas's scale, so the numbers match what is drawn on this screen.
float PixelsPerUnit(const Text& t) {
    const Canvas* c = t.gameObject().GetComponentInParent<Canvas>();
    return c ? c->scaleFactor() : 1.f;
}

}  // namespace

Vec2 Text::preferredSize() const {
    return UiFonts::PreferredSize(text, font, fontSize, lineSpacing, 0.f, PixelsPerUnit(*this));
}

float Text::preferredHeight() const {
    const WidgetRect* r = gameObject().GetComponent<WidgetRect>();
    const float width = r ? r->canvasRect().width : 0.f;
    // A rectangle without width would wrap every character; measure unwrapped instead.
    return UiFonts::PreferredSize(text, font, fontSize, lineSpacing, width > 0.f ? width : 0.f,
                                  PixelsPerUnit(*this)).y;
}

}  // namespace sq
