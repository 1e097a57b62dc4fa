// Buttons: the order of scene-bound and run-time click listeners, removing listeners, what the
// pointer has to do for a click, the pressed look, and listeners whose target went away.
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "platform/core/Callback.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace sq::test {
namespace {

using Lines = std::vector<std::string>;

class ButtonTest : public WidgetFixture {
protected:
    ButtonTest() {
        // Canvas (100, 100)-(300, 300) is screen (50, 50)-(150, 150).
        buttonObject_ = &MakeImage(*canvas_, "Shutter", Rect(100.f, 100.f, 200.f, 200.f));
        button_ = buttonObject_->AddComponent<Button>();
        button_->targetGraphic = buttonObject_->GetComponent<Image>();
        // The recorder sits on an object of its own outside the button, so destroying or cloning
        // things around the button leaves it alone. Its lines start with that object's name,
        // "Rec".
        recorder_ = scene().CreateObject("Rec").AddComponent<Recorder>();
    }

    // Describes a listener as scene data does: a target object, a component type name and an
    // operation name, looked up when the click happens. Tests alter single fields of the result to
    // reach the other lookup paths.
    BoundListener Bound(const char* operation, OpArg argument = {}) {
        BoundListener l;
        l.target = &recorder_->gameObject();
        l.component = Recorder::kTypeName;
        l.operation = operation;
        l.argument = std::move(argument);
        return l;
    }
    /// A run-time listener that notes `name`.
    Callback<> Runtime(const std::string& name) {
        // The name is captured by value because the callback outlives this call. The "run:" prefix
        // sets these lines apart from those the recorder writes for its own operations.
        return Callback<>::Lambda(recorder_, [name] { Recorder::Lines().push_back("run:" + name); });
    }

    SceneObject* buttonObject_ = nullptr;
    Button* button_ = nullptr;
    Recorder* recorder_ = nullptr;
};

TEST_F(ButtonTest, AClickCallsTheSceneListenersInOrderThenTheRuntimeOnes) {
    button_->AddListener(Runtime("first"));
    // The scene listeners are assigned between the two run-time ones, so the expected order can
    // come only from the kind of listener, not from when it was added.
    button_->onClick = {Bound("NoteInt", int32_t{7}), Bound("Note")};
    button_->AddListener(Runtime("second"));
    button_->Press();
    EXPECT_EQ(TakeLines(), (Lines{"Rec:int 7", "Rec:note", "run:first", "run:second"}));
}

TEST_F(ButtonTest, RemovingListenersTakesOnlyRuntimeOnes) {
    button_->onClick = {Bound("Note")};
    // Removal works by comparing callbacks, so the same object is kept here to be added twice and
    // then removed.
    const Callback<> noteTwice = Callback<>::Bind(recorder_, &Recorder::Note);
    button_->AddListener(noteTwice);
    button_->AddListener(noteTwice);
    button_->AddListener(Runtime("kept"));

    button_->RemoveListener(noteTwice);  // one of the two
    button_->Press();
    // The first note comes from the scene listener and the second from the run-time copy that is
    // left.
    EXPECT_EQ(TakeLines(), (Lines{"Rec:note", "Rec:note", "run:kept"}));

    button_->RemoveAllListeners();
    EXPECT_EQ(button_->runtimeListenerCount(), 0u);
    button_->Press();
    EXPECT_EQ(TakeLines(), (Lines{"Rec:note"}));
}

TEST_F(ButtonTest, AListenerThatReplacesTheListenersTakesEffectFromTheNextClick) {
    // The interaction button's way: each offer clears the run-time listeners and adds its own,
    // sometimes from inside a click.
    button_->AddListener(Callback<>::Lambda(recorder_, [this] {
        Recorder::Lines().push_back("run:offer");
        // This clears the list while a click is still going through it. "same click" must run all
        // the same and "next offer" must wait, so a click works on the listeners as they stood
        // when it began. The lambda also uses its captured this on the next line, so a running
        // callback has to survive its own removal.
        button_->RemoveAllListeners();
        button_->AddListener(Runtime("next offer"));
    }));
    button_->AddListener(Runtime("same click"));
    button_->Press();
    EXPECT_EQ(TakeLines(), (Lines{"run:offer", "run:same click"}));
    button_->Press();
    EXPECT_EQ(TakeLines(), (Lines{"run:next offer"}));
}

TEST_F(ButtonTest, ANonInteractableOrHiddenButtonIgnoresClicks) {
    button_->onClick = {Bound("Note")};
    button_->AddListener(Runtime("r"));
    button_->interactable = false;
    Down(Vec2(100.f));
    Deliver();
    EXPECT_FALSE(button_->held());
    EXPECT_EQ(buttonObject_->GetComponent<Image>()->color, kColorWhite) << "no pressed look";
    Up(Vec2(100.f));
    Deliver();
    // Press() skips the pointer handling, so it has to check for itself whether the button may be
    // clicked.
    button_->Press();
    EXPECT_TRUE(TakeLines().empty());

    button_->interactable = true;
    // The button is interactable again here, so a disabled component alone must be enough to stop
    // the click.
    button_->SetEnabled(false);
    button_->Press();
    EXPECT_TRUE(TakeLines().empty());
}

struct PointerCase {
    const char* name;
    std::vector<std::pair<UiInput::Kind, Vec2>> events;  // screen pixels
    int clicks;
};

TEST_F(ButtonTest, OnlyADownAndUpOverTheButtonClickIt) {
    // An icon child takes the hits on its part of the button; they count as the button's.
    MakeImage(*buttonObject_, "Icon", Rect(50.f, 50.f, 100.f, 100.f));  // screen (75, 75)-(125, 125)
    using K = UiInput::Kind;
    // The first case starts at 60 and ends at 140, on the button but clear of the icon, which
    // covers 75 to 125. The drag case shows that leaving in between does not cancel the click;
    // what counts is where the down and the up land.
    const PointerCase cases[] = {
        {"down and up over it", {{K::Down, Vec2(60.f)}, {K::Up, Vec2(140.f)}}, 1},
        {"down and up on its icon", {{K::Down, Vec2(100.f)}, {K::Up, Vec2(100.f)}}, 1},
        {"up elsewhere", {{K::Down, Vec2(100.f)}, {K::Up, Vec2(300.f)}}, 0},
        {"dragged out and back", {{K::Down, Vec2(100.f)}, {K::Move, Vec2(300.f)}, {K::Up, Vec2(120.f)}}, 1},
        {"down elsewhere, up over it", {{K::Down, Vec2(300.f)}, {K::Up, Vec2(100.f)}}, 0},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        const Callback<> count = Callback<>::Lambda(recorder_, [&clicks] { ++clicks; });
        button_->AddListener(count);
        // The events of a case are queued together and delivered at once, so a down and an up in
        // the same batch must still make a click.
        for (const auto& [kind, at] : c.events) input_->Push(kind, at);
        Deliver();
        EXPECT_EQ(clicks, c.clicks);
        // The listener refers to the local clicks counter, so it has to go before this pass of the
        // loop ends.
        button_->RemoveAllListeners();
    }
}

TEST_F(ButtonTest, HoldingTheButtonTintsAndShrinksItsGraphicUntilTheUp) {
    Image* image = buttonObject_->GetComponent<Image>();
    image->color = Color(1.f, 0.5f, 1.f, 1.f);
    button_->pressedTint = Color(0.5f, 0.5f, 0.5f, 1.f);
    button_->pressedScale = 0.5f;
    Down(Vec2(100.f));
    Deliver();
    EXPECT_TRUE(button_->held());
    // The tint multiplies the graphic's own colour channel by channel: green is 0.5 * 0.5 = 0.25,
    // and alpha stays at 1.
    EXPECT_EQ(image->color, Color(0.5f, 0.25f, 0.5f, 1.f));
    EXPECT_EQ(buttonObject_->transform().localScale(), Vec3(0.5f));

    // The up at the button's edge is outside the shrunk button, yet still clicks it: the look is
    // undone before the click is decided.
    int clicks = 0;
    button_->AddListener(Callback<>::Lambda(recorder_, [&clicks] { ++clicks; }));
    // The button reaches from 50 to 150 on screen, but at half scale about its centre just from 75
    // to 125, so 145 hits it at full size alone.
    Up(Vec2(145.f));
    Deliver();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button_->held());
    EXPECT_EQ(image->color, Color(1.f, 0.5f, 1.f, 1.f));
    EXPECT_EQ(buttonObject_->transform().localScale(), Vec3(1.f));
}

TEST_F(ButtonTest, ChangesMadeWhileHeldOutliveTheRelease) {
    Image* image = buttonObject_->GetComponent<Image>();
    Down(Vec2(100.f));
    Deliver();
    // The release may undo only what the press itself set. The colour no longer matches the
    // pressed look and is kept, while the untouched scale goes back to 1; the two are judged
    // separately.
    image->color = kColorRed;  // say, a tween fading the button
    Up(Vec2(100.f));
    Deliver();
    EXPECT_EQ(image->color, kColorRed);
    EXPECT_EQ(buttonObject_->transform().localScale(), Vec3(1.f)) << "the scale nobody touched is restored";

    // Hidden while held: the look is undone at once.
    Down(Vec2(100.f));
    Deliver();
    // No up event and no further delivery follow, so hiding the button must itself restore the
    // look. The colour returns to red, which it had when this second hold began.
    buttonObject_->SetActive(false);
    EXPECT_EQ(image->color, kColorRed);
    EXPECT_EQ(buttonObject_->transform().localScale(), Vec3(1.f));
}

TEST_F(ButtonTest, AListenerWhoseTargetIsGoneIsSkippedWithOneError) {
    SceneObject& doomed = scene().CreateObject("Doomed");
    doomed.AddComponent<Recorder>();
    BoundListener gone = Bound("Note");
    gone.target = &doomed;
    button_->onClick = {gone, Bound("NoteText", std::string("after"))};
    // Destroying takes effect in two stages: the object is only marked here and is gone after the
    // frame step below. The listener is skipped in both stages, but an error is logged only in the
    // second.
    scene().Destroy(doomed);
    button_->Press();  // marked for destroy, still there: skipped quietly
    EXPECT_EQ(TakeLines(), (Lines{"Rec:text after"}));
    EXPECT_EQ(Errors(), 0) << LogText();
    StepFrames(1);
    button_->Press();
    button_->Press();
    EXPECT_EQ(TakeLines(), (Lines{"Rec:text after", "Rec:text after"}));
    // Two clicks came after the target had gone, yet one error is expected, so a repeat is not
    // reported again. The index in the message is the listener's place in onClick.
    EXPECT_EQ(Errors("onClick[0]"), 1) << LogText();
}

TEST_F(ButtonTest, ListenersFindTheComponentByTypeOrByOperation) {
    BoundListener anyComponent = Bound("NoteFloat", 1.5f);
    // With no component named, the listener is matched by its operation on whichever component of
    // the target offers it.
    anyComponent.component.clear();
    BoundListener wrongType = Bound("Note");
    // The recorder's object has no Button, so this listener fails with an error, and the one after
    // it must still run.
    wrongType.component = "Button";
    button_->onClick = {anyComponent, wrongType, Bound("NoteInt", 2.75f)};
    button_->Press();
    // A number argument converts to the operation's kind.
    EXPECT_EQ(TakeLines(), (Lines{"Rec:float 1.5", "Rec:int 2"}));
    EXPECT_EQ(Errors("onClick[1]"), 1) << LogText();
}

TEST_F(ButtonTest, ACloneCallsItsOwnCopyOfATargetInsideTheButton) {
    SceneObject& label = scene().CreateObject("Label", buttonObject_);
    label.AddComponent<Recorder>();
    BoundListener inside;
    inside.target = &label;
    inside.operation = "Note";
    // One target is inside the cloned object and one is outside. The copy must call its own label
    // for the first and keep the original recorder for the second.
    button_->onClick = {inside, Bound("Note")};
    SceneObject& copy = scene().Clone(*buttonObject_);
    copy.SetName("Copy");
    // The recorded line carries the object's name, so without this rename a call to the original
    // label would look the same as a call to the copy.
    copy.FindChild("Label")->SetName("CopyLabel");
    copy.GetComponent<Button>()->Press();
    EXPECT_EQ(TakeLines(), (Lines{"CopyLabel:note", "Rec:note"}));
}

}  // namespace
}  // namespace sq::test
