// Pointer routing: which widget a touch goes to, and where its drags, up and click go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiInput.h"

namespace sq::test {
namespace {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

std::string At(Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
}

/// Writes every pointer event it gets as "<object>:<event>@x,y".
class PointerProbe : public Component, public PointerHandler {
public:
    static constexpr const char* kTypeName = "PointerProbe";
    void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
    void OnPointerDrag(const PointerEventData& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
    PointerEventData last;

private:
    void Note(const char* what, const PointerEventData& e) {
        last = e;
        Events().push_back(gameObject().name() + ":" + what + "@" + At(e.position));
    }
};

class UiInputTest : public UiFixture {
protected:
    UiInputTest() {
        Events().clear();
        input_ = &scene().GetOrAddSystem<UiInput>();
        canvas_ = &MakeCanvas("Canvas");
    }
    ~UiInputTest() override { Screen::SetMultiTouchEnabled(true); }

    /// A button: a coloured image taking pointer events, in canvas units (the screen is half).
    SceneObject& Button(const std::string& name, Rect canvasRect, SceneObject* parent = nullptr) {
        SceneObject& o = MakeImage(parent ? *parent : *canvas_, name, canvasRect, kColorWhite);
        o.AddComponent<PointerProbe>();
        return o;
    }
    void Down(Vec2 p, int id = 0) { input_->Push(UiInput::Kind::Down, p, id); }
    void Move(Vec2 p, int id = 0) { input_->Push(UiInput::Kind::Move, p, id); }
    void Up(Vec2 p, int id = 0) { input_->Push(UiInput::Kind::Up, p, id); }
    /// Name of the object hit at a screen point, "" for none.
    std::string HitName(Vec2 p) {
        SceneObject* o = UiInput::HitTest(scene(), p);
        return o ? o->name() : "";
    }
    std::vector<std::string> Take() {
        StepFrames(1);
        std::vector<std::string> out;
        out.swap(Events());
        return out;
    }

    UiInput* input_ = nullptr;
    SceneObject* canvas_ = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(UiInputTest, DownGoesToTheTopmostWidgetUnderThePointer) {
    // Screen pixels are canvas units / 2: A covers (50..150, 50..150) on the screen, B overlaps
    // its right half and comes later in the hierarchy, so it lies on top.
    Button("A", Rect(100, 100, 200, 200));
    Button("B", Rect(200, 100, 200, 200));
    Down(Vec2(75, 100));
    Up(Vec2(75, 100));
    EXPECT_EQ(Take(), (Lines{"A:down@75,100", "A:up@75,100", "A:click@75,100"}));
    Down(Vec2(125, 100));
    Up(Vec2(125, 100));
    EXPECT_EQ(Take(), (Lines{"B:down@125,100", "B:up@125,100", "B:click@125,100"}));
    EXPECT_EQ(HitName(Vec2(400, 400)), "");
}

TEST_F(UiInputTest, DragsAndUpGoToThePressedWidgetWhereverThePointerIs) {
    SceneObject& a = Button("A", Rect(100, 100, 200, 200));
    Button("B", Rect(600, 100, 200, 200));
    Down(Vec2(100, 100));
    Move(Vec2(120, 110));
    Move(Vec2(350, 100));  // over B now
    Up(Vec2(350, 100));
    EXPECT_EQ(Take(), (Lines{"A:down@100,100", "A:drag@120,110", "A:drag@350,100", "A:up@350,100"}));
    const PointerEventData& e = a.GetComponent<PointerProbe>()->last;
    EXPECT_EQ(e.pressPosition, Vec2(100, 100));
    EXPECT_EQ(e.delta, Vec2(0, 0));  // the up came where the last drag was
    EXPECT_EQ(e.pressed, &a);
    EXPECT_FALSE(input_->pressed());
}

TEST_F(UiInputTest, DragReportsTravelSinceThePreviousEvent) {
    SceneObject& a = Button("A", Rect(100, 100, 200, 200));
    Down(Vec2(100, 100));
    Move(Vec2(130, 90));
    Take();
    const PointerEventData& e = a.GetComponent<PointerProbe>()->last;
    EXPECT_EQ(e.delta, Vec2(30, -10));
    EXPECT_EQ(e.pressPosition, Vec2(100, 100));
    EXPECT_TRUE(input_->pressed());
    EXPECT_EQ(input_->pressedObject(), &a);
}

TEST_F(UiInputTest, ClickNeedsTheUpOverThePressedWidget) {
    struct Case {
        const char* name;
        Vec2 up;
        bool click;
    };
    const Case cases[] = {
        {"up inside", Vec2(140, 140), true},
        {"up on the edge", Vec2(150, 150), true},
        {"up outside", Vec2(160, 100), false},
        {"up over another widget", Vec2(350, 100), false},
    };
    Button("A", Rect(100, 100, 200, 200));
    Button("B", Rect(600, 100, 200, 200));
    for (const Case& c : cases) {
        Down(Vec2(100, 100));
        Up(c.up);
        Lines expected = {"A:down@100,100", "A:up@" + At(c.up)};
        if (c.click) expected.push_back("A:click@" + At(c.up));
        EXPECT_EQ(Take(), expected) << c.name;
    }
}

TEST_F(UiInputTest, EventsBubbleToTheNearestHandlerAbove) {
    SceneObject& button = Button("Button", Rect(100, 100, 400, 200));
    // A picture inside the button, without a handler of its own, takes the hit.
    MakeImage(button, "Icon", Rect(0, 0, 100, 100), kColorWhite);
    EXPECT_EQ(HitName(Vec2(60, 60)), "Icon");
    Down(Vec2(60, 60));
    Up(Vec2(70, 60));
    EXPECT_EQ(Take(), (Lines{"Button:down@60,60", "Button:up@70,60", "Button:click@70,60"}));
}

TEST_F(UiInputTest, WidgetsThatTakeNoEventsAreSeenThrough) {
    Button("Below", Rect(100, 100, 200, 200));
    SceneObject& plain = MakeImage(*canvas_, "NoRaycast", Rect(100, 100, 200, 200), kColorWhite);
    plain.GetComponent<Image>()->raycastTarget = false;
    SceneObject& hidden = Button("Hidden", Rect(100, 100, 200, 200));
    hidden.SetActive(false);
    SceneObject& disabled = Button("Disabled", Rect(100, 100, 200, 200));
    disabled.GetComponent<Image>()->SetEnabled(false);
    // A label over the button: texts take no events unless asked to.
    MakeText(*canvas_, "Label", Rect(100, 100, 200, 200), "hi", 30);
    Down(Vec2(100, 100));
    Up(Vec2(100, 100));
    EXPECT_EQ(Take(), (Lines{"Below:down@100,100", "Below:up@100,100", "Below:click@100,100"}));
}

TEST_F(UiInputTest, CanvasWithoutRaycasterTakesNoEvents) {
    SceneObject& bare = MakeCanvas("Bare", 5, false);
    Button("OnBare", Rect(100, 100, 200, 200), &bare);
    EXPECT_EQ(HitName(Vec2(100, 100)), "");
    // The raycaster switched off works the same as none.
    Button("OnCanvas", Rect(100, 100, 200, 200));
    canvas_->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(HitName(Vec2(100, 100)), "");
    canvas_->GetComponent<GraphicRaycaster>()->SetEnabled(true);
    EXPECT_EQ(HitName(Vec2(100, 100)), "OnCanvas");
}

TEST_F(UiInputTest, HigherSortingOrderWinsOverSceneOrder) {
    SceneObject& top = MakeCanvas("Top", 10);  // made after canvas_, but check the reverse too
    SceneObject& bottom = MakeCanvas("Bottom", -1);
    Button("OnTop", Rect(100, 100, 200, 200), &top);
    Button("OnBottom", Rect(100, 100, 200, 200), &bottom);
    Button("OnDefault", Rect(100, 100, 200, 200));
    EXPECT_EQ(HitName(Vec2(100, 100)), "OnTop");
    top.GetComponent<Canvas>()->sortingOrder = -5;
    EXPECT_EQ(HitName(Vec2(100, 100)), "OnDefault");
}

TEST_F(UiInputTest, ReversedWidgetsAreSkippedOnlyWhenTheRaycasterSaysSo) {
    Button("Below", Rect(100, 100, 200, 200));
    SceneObject& turned = Button("Turned", Rect(100, 100, 200, 200));
    turned.transform().SetLocalEulerAngles(Vec3(0, 180, 0));
    auto* ray = canvas_->GetComponent<GraphicRaycaster>();
    ray->ignoreReversedGraphics = true;
    EXPECT_EQ(HitName(Vec2(100, 100)), "Below");
    ray->ignoreReversedGraphics = false;
    EXPECT_EQ(HitName(Vec2(100, 100)), "Turned");
    // A quarter turn about z still faces the viewer.
    turned.transform().SetLocalEulerAngles(Vec3(0, 0, 90));
    ray->ignoreReversedGraphics = true;
    EXPECT_EQ(HitName(Vec2(100, 100)), "Turned");
}

TEST_F(UiInputTest, TurnedAndScaledWidgetsAreHitWhereTheyAreDrawn) {
    // A popup scaled to nothing (before its grow tween) must not catch touches meant for the
    // button below it; one turned a quarter covers its turned shape.
    Button("Below", Rect(100, 100, 400, 200));  // 50..250 x 50..150 px
    SceneObject& popup = Button("Popup", Rect(100, 100, 400, 200));
    popup.transform().SetLocalScale(Vec3(0, 0, 1));
    EXPECT_EQ(HitName(Vec2(100, 100)), "Below");
    popup.transform().SetLocalScale(Vec3(1));
    popup.transform().SetLocalEulerAngles(Vec3(0, 0, 90));  // now 100..200 x 0..200 px
    EXPECT_EQ(HitName(Vec2(150, 180)), "Popup");
    EXPECT_EQ(HitName(Vec2(60, 100)), "Below");
}

TEST_F(UiInputTest, WidgetDestroyedWhilePressedGetsNothingMore) {
    SceneObject& a = Button("A", Rect(100, 100, 200, 200));
    Down(Vec2(100, 100));
    EXPECT_EQ(Take(), (Lines{"A:down@100,100"}));
    scene().Destroy(a);
    StepFrames(1);  // the destroy happens at the end of the frame
    Move(Vec2(110, 100));
    Up(Vec2(110, 100));
    EXPECT_EQ(Take(), Lines{});
    EXPECT_FALSE(input_->pressed());
}

TEST_F(UiInputTest, SecondTouchIsIgnoredWhileOneIsDown) {
    Button("A", Rect(100, 100, 200, 200));
    Button("B", Rect(600, 100, 200, 200));
    for (bool multiTouch : {false, true}) {
        Screen::SetMultiTouchEnabled(multiTouch);
        Down(Vec2(100, 100), 0);
        Down(Vec2(350, 100), 1);
        Move(Vec2(360, 100), 1);
        Up(Vec2(350, 100), 1);
        Up(Vec2(100, 100), 0);
        // The first finger keeps its widget to the end; the second one reaches nothing.
        EXPECT_EQ(Take(), (Lines{"A:down@100,100", "A:up@100,100", "A:click@100,100"}))
            << "multi-touch " << (multiTouch ? "on" : "off");
        EXPECT_FALSE(input_->pressed());
    }
}

TEST_F(UiInputTest, TouchOverNothingDeliversNothing) {
    Button("A", Rect(100, 100, 200, 200));
    Down(Vec2(400, 400));
    Move(Vec2(100, 100));
    Up(Vec2(100, 100));
    EXPECT_EQ(Take(), Lines{});
}

}  // namespace
}  // namespace sq::test
