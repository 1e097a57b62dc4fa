/*
 * Sets up the canvas that widget tests build on and collects what their listeners report. The
 * constructor registers the types, then makes the canvas; tests add widgets below it, and
 * Recorder's operations append to one static list that TakeLines empties.
 */
#include "WidgetTestSupport.h"

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/UiWidgetTypes.h"
#include "platform/ui/WidgetRect.h"

namespace sq::test {

std::vector<std::string>& Recorder::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

void Recorder::Note() { Lines().push_back(gameObject().name() + ":note"); }
void Recorder::NoteInt(int32_t v) { Lines().push_back(gameObject().name() + ":int " + std::to_string(v)); }
// fmt prints the shortest form, "3" for 3.f, where std::to_string would give "3.000000".
void Recorder::NoteFloat(float v) { Lines().push_back(gameObject().name() + ":float " + fmt::format("{}", v)); }
void Recorder::NoteText(std::string v) { Lines().push_back(gameObject().name() + ":text " + v); }

WidgetFixture::WidgetFixture() {
    Screen::SetSize(kScreenW, kScreenH);
    RegisterUiTypes();
    RegisterUiWidgetTypes();
    TypeRegistry::Ensure<Recorder>();
    // The list is static and outlives a test, so notes left by the previous one are dropped.
    Recorder::Lines().clear();
    input_ = &scene().GetOrAddSystem<UiInput>();
    canvas_ = &scene().CreateObject("Canvas");
    WidgetRect* r = canvas_->AddComponent<WidgetRect>();
    r->anchorMin = Vec2(0.f);
    r->anchorMax = Vec2(1.f);
    r->offsetMin = r->offsetMax = Vec2(0.f);
    canvas_->AddComponent<Canvas>();
    canvas_->AddComponent<GraphicRaycaster>();
}

SceneObject& WidgetFixture::MakeWidget(SceneObject& parent, const std::string& name, Rect rect) {
    SceneObject& o = scene().CreateObject(name, &parent);
    WidgetRect* r = o.AddComponent<WidgetRect>();
    // With both anchors at the corner the offsets are plain positions: Rect(100, 100, 800, 100)
    // gives (100, 100) to (900, 200).
    r->anchorMin = r->anchorMax = Vec2(0.f);
    r->offsetMin = Vec2(rect.x, rect.y);
    r->offsetMax = Vec2(rect.x + rect.width, rect.y + rect.height);
    return o;
}

SceneObject& WidgetFixture::MakeImage(SceneObject& parent, const std::string& name, Rect rect) {
    SceneObject& o = MakeWidget(parent, name, rect);
    o.AddComponent<Image>();
    return o;
}

std::vector<std::string> WidgetFixture::TakeLines() {
    std::vector<std::string> out;
    // Swapping with an empty vector hands over the notes and clears the list in one step.
    out.swap(Recorder::Lines());
    return out;
}

}  // namespace sq::test
