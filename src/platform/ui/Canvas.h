#pragma once
#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace sq {

class WidgetRect;

/// Root of a UI tree. The canvas measures `referenceResolution` units scaled to the screen
/// (blending between matching width and height by `matchWidthOrHeight`), so the layout looks the
/// same on any window. Its object's WidgetRect spans the whole canvas.
class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void Describe(TypeBuilder<Canvas>& t);

    Vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.f;  ///< 0 = match width, 1 = match height
    /// Scale so the whole reference resolution fits on the screen (the smaller of the width and
    /// height ratios), whatever its shape; `matchWidthOrHeight` is then unused.
    bool expand = false;
    int32_t sortingOrder = 0;        ///< drawn and hit-tested above lower orders
    /// Overlay canvases put widgets' world positions in screen pixels.
    bool overlay = true;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas size in its own units.
    Vec2 size() const;
    /// Canvas units to screen pixels and back (both from the bottom-left).
    Vec2 CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * scaleFactor(); }
    Vec2 ScreenToCanvas(Vec2 screenPoint) const { return screenPoint / scaleFactor(); }
    WidgetRect* rectTransform() const;

    void OnShown() override;
    void OnHidden() override;
};

}  // namespace sq
