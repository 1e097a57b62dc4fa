// Sliders: the value from the pointer along the track in each direction, clamping, whole numbers,
// the handle and fill following the value, and who hears about a change.
#include <gtest/gtest.h>

#include <algorithm>

#include "WidgetTestSupport.h"
#include "platform/core/Callback.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ValueControl.h"
#include "platform/ui/WidgetRect.h"

namespace sq::test {
namespace {

using Lines = std::vector<std::string>;

// Track length in canvas units (400 screen pixels) and thickness (50 pixels).
constexpr float kTrackLength = 800.f;
constexpr float kTrackThickness = 100.f;
// Handle length along the track in canvas units (20 pixels).
constexpr float kHandleLength = 40.f;

class SliderTest : public WidgetFixture {
protected:
    SliderTest() { recorder_ = scene().CreateObject("Rec").AddComponent<Recorder>(); }

    bool Vertical(SliderDirection d) const {
        return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
    }

    /// A slider at canvas (100, 100) along the direction's axis, range 0..10; it is its own track,
    /// with a fill and a handle as children.
    Slider& Make(SliderDirection d) {
        const bool vertical = Vertical(d);
        const Rect r = vertical ? Rect(100.f, 100.f, kTrackThickness, kTrackLength)
                                : Rect(100.f, 100.f, kTrackLength, kTrackThickness);
        SceneObject& o = MakeImage(*canvas_, "Slider", r);
        SceneObject& fill = MakeImage(o, "Fill", Rect(0.f, 0.f, 0.f, 0.f));
        SceneObject& handle = MakeImage(o, "Handle", Rect(0.f, 0.f, 0.f, 0.f));
        // Across the track both span it; along it the fill spans its anchors and the handle sits
        // centred on its anchor.
        const int across = vertical ? 0 : 1;
        const int along = 1 - across;
        for (SceneObject* part : {&fill, &handle}) {
            WidgetRect* w = part->GetComponent<WidgetRect>();
            w->anchorMin[across] = 0.f;
            w->anchorMax[across] = 1.f;
        }
        WidgetRect* h = handle.GetComponent<WidgetRect>();
        h->offsetMin[along] = -kHandleLength / 2.f;
        h->offsetMax[along] = kHandleLength / 2.f;
        Slider* s = o.AddComponent<Slider>();
        s->direction = d;
        s->maxValue = 10.f;
        s->fillRect = fill.GetComponent<WidgetRect>();
        s->handleRect = h;
        s->Refresh();
        return *s;
    }
    /// The screen point at a fraction along the track (0 = left or bottom edge), across its middle.
    Vec2 At(const Slider& s, float fraction) const {
        const Vec2 start(50.f, 50.f);  // canvas (100, 100)
        const float along = start[Vertical(s.direction) ? 1 : 0] + fraction * kTrackLength / 2.f;
        return Vertical(s.direction) ? Vec2(75.f, along) : Vec2(along, 75.f);
    }
    static float HandleAnchor(const Slider& s) {
        const int a = s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
        EXPECT_EQ(s.handleRect->anchorMin[a], s.handleRect->anchorMax[a]);
        return s.handleRect->anchorMin[a];
    }
    static Vec2 FillSpan(const Slider& s) {
        const int a = s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
        return Vec2(s.fillRect->anchorMin[a], s.fillRect->anchorMax[a]);
    }
    /// Notes every raise of the slider's event as "event:<value>".
    void Listen(Slider& s) {
        s.onValueChanged.Add(Callback<float>::Lambda(
            recorder_, [](float v) { Recorder::Lines().push_back("event:" + fmt::format("{}", v)); }));
    }

    Recorder* recorder_ = nullptr;
};

struct DragCase {
    SliderDirection direction;
    float fraction;  // pointer along the track from its left or bottom edge
    float value;     // in 0..10
    Vec2 fill;       // fill anchors along the axis
};

TEST_F(SliderTest, TheValueFollowsThePointerAlongTheTrackInEachDirection) {
    using D = SliderDirection;
    const DragCase cases[] = {
        {D::LeftToRight, 0.25f, 2.5f, Vec2(0.f, 0.25f)},   {D::LeftToRight, 1.5f, 10.f, Vec2(0.f, 1.f)},
        {D::LeftToRight, -0.5f, 0.f, Vec2(0.f, 0.f)},      {D::RightToLeft, 0.25f, 7.5f, Vec2(0.25f, 1.f)},
        {D::RightToLeft, 1.5f, 0.f, Vec2(1.f, 1.f)},       {D::BottomToTop, 0.25f, 2.5f, Vec2(0.f, 0.25f)},
        {D::BottomToTop, 1.5f, 10.f, Vec2(0.f, 1.f)},      {D::TopToBottom, 0.25f, 7.5f, Vec2(0.25f, 1.f)},
        {D::TopToBottom, -0.5f, 10.f, Vec2(0.f, 1.f)},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << static_cast<int>(c.direction) << " at " << c.fraction);
        Slider& s = Make(c.direction);
        // Down in the middle of the track (away from the handle at the start), then drag.
        Down(At(s, 0.5f));
        Deliver();
        EXPECT_FLOAT_EQ(s.value(), 5.f);
        Move(At(s, c.fraction));
        Up(At(s, c.fraction));
        Deliver();
        EXPECT_FLOAT_EQ(s.value(), c.value);
        // The handle ends under the finger (at the track's end when the finger went past it).
        EXPECT_FLOAT_EQ(HandleAnchor(s), std::clamp(c.fraction, 0.f, 1.f));
        EXPECT_FLOAT_EQ(FillSpan(s).x, c.fill.x);
        EXPECT_FLOAT_EQ(FillSpan(s).y, c.fill.y);
        s.gameObject().SetActive(false);
    }
}

TEST_F(SliderTest, TakingHoldOfTheHandleDoesNotMakeItJump) {
    Slider& s = Make(SliderDirection::LeftToRight);
    s.SetValue(5.f);  // handle centred at screen x 250, 20 px wide
    Down(Vec2(255.f, 75.f));
    Deliver();
    EXPECT_EQ(s.value(), 5.f);
    Move(Vec2(295.f, 75.f));  // 40 px = a tenth of the track
    Deliver();
    EXPECT_FLOAT_EQ(s.value(), 6.f);
}

TEST_F(SliderTest, ValuesAreClampedAndRoundedForWholeNumbers) {
    Slider& s = Make(SliderDirection::LeftToRight);
    s.minValue = 20.f;
    s.maxValue = 100.f;
    struct Case {
        bool whole;
        float set;
        float value;
    };
    const Case cases[] = {
        {false, 250.f, 100.f}, {false, -3.f, 20.f}, {false, 47.25f, 47.25f},
        {true, 47.25f, 47.f},  {true, 47.5f, 48.f}, {true, 100.4f, 100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "whole " << c.whole << ", set " << c.set);
        s.wholeNumbers = c.whole;
        s.SetValue(c.set);
        EXPECT_EQ(s.value(), c.value);
    }
    s.SetValue(std::nanf(""));
    EXPECT_EQ(s.value(), 100.f) << "not a number leaves the value alone";

    // From the pointer too: 0.27 of 20..100 is 41.6.
    Down(At(s, 0.27f));
    Deliver();
    EXPECT_EQ(s.value(), 42.f);
}

TEST_F(SliderTest, ListenersHearEachChangeOnceAndNotSilentSets) {
    Slider& s = Make(SliderDirection::LeftToRight);
    Listen(s);
    BoundListener withValue;
    withValue.target = &recorder_->gameObject();
    withValue.operation = "NoteFloat";
    BoundListener fixed = withValue;
    fixed.operation = "NoteText";
    fixed.argument = std::string("zoom");
    s.boundValueChanged = {withValue, fixed};

    s.SetValue(3.f);
    EXPECT_EQ(TakeLines(), (Lines{"Rec:float 3", "Rec:text zoom", "event:3"}));
    s.SetValue(3.f);
    s.SetValueWithoutNotify(5.f);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(s.value(), 5.f);
    EXPECT_FLOAT_EQ(HandleAnchor(s), 0.5f) << "a silent set still moves the handle";
    s.SetValue(20.f);
    s.SetValue(30.f);  // clamped to the same maximum
    EXPECT_EQ(TakeLines(), (Lines{"Rec:float 10", "Rec:text zoom", "event:10"}));

    s.boundValueChanged.clear();
    Down(At(s, 0.25f));
    Move(At(s, 0.25f));
    Move(At(s, 0.75f));
    Up(At(s, 0.75f));
    Deliver();
    EXPECT_EQ(TakeLines(), (Lines{"event:2.5", "event:7.5"}));
}

TEST_F(SliderTest, ScriptedInputActsAsADragWould) {
    Slider& s = Make(SliderDirection::LeftToRight);
    Listen(s);
    ValueControl& control = s;
    control.SetValueFromInput(12.f);
    EXPECT_EQ(s.value(), 10.f);
    EXPECT_FLOAT_EQ(HandleAnchor(s), 1.f);
    EXPECT_EQ(TakeLines(), (Lines{"event:10"}));

    s.interactable = false;
    control.SetValueFromInput(4.f);
    Down(At(s, 0.5f));
    Deliver();
    s.interactable = true;
    s.SetEnabled(false);
    control.SetValueFromInput(4.f);
    EXPECT_EQ(s.value(), 10.f);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(Warnings("not interactable"), 1) << LogText();
    EXPECT_EQ(Warnings("hidden"), 1) << LogText();
}

TEST_F(SliderTest, AnEmptyRangeOrMissingPartsDoNoHarm) {
    Slider& s = Make(SliderDirection::LeftToRight);
    s.minValue = s.maxValue = 4.f;
    s.Refresh();
    EXPECT_EQ(s.value(), 4.f);
    EXPECT_EQ(s.normalizedValue(), 0.f);
    s.fillRect.Reset();
    s.handleRect.Reset();
    s.maxValue = 10.f;
    Down(At(s, 0.5f));  // the slider is its own track now
    Deliver();
    EXPECT_FLOAT_EQ(s.value(), 7.f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

}  // namespace
}  // namespace sq::test
