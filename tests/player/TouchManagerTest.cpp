#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiTypes.h"
#include "player/PlayerTypes.h"
#include "support/TestScene.h"
#include "player/TouchManager.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

// Writes what reaches it into a shared trace: "<name> <what> <x>,<y>".
class Recorder : public Component {
public:
    std::string name;
    // Points at the fixture's vector. Note writes through it unchecked, so it must be set before
    // the first event arrives, which MakeRecorder does.
    std::vector<std::string>* trace = nullptr;
    void Down(const PointerEventData& e) { Note("down", e); }
    void DragTo(const PointerEventData& e) { Note("drag", e); }
    void Lift(const PointerEventData& e) { Note("up", e); }

private:
    // Coordinates are cut to whole numbers to keep the expected strings simple: (100, 200) from
    // "a" becomes "a down 100,200". A fraction would be lost, so the tests use whole positions.
    void Note(const char* what, const PointerEventData& e) {
        trace->push_back(name + " " + what + " " + std::to_string(static_cast<int>(e.position.x)) + "," +
                         std::to_string(static_cast<int>(e.position.y)));
    }
};

class TouchManagerTest : public test::SceneFixture {
protected:
    TouchManagerTest() {
        // The last test's scene text names components by type, so the types have to be registered
        // before it loads.
        RegisterPlayerTypes();
        RegisterUiTypes();
        touch_ = scene().CreateObject("Touch Area").AddComponent<TouchManager>();
    }
    Recorder& MakeRecorder(const std::string& name) {
        auto* r = scene().CreateObject(name).AddComponent<Recorder>();
        r->name = name;
        r->trace = &trace_;
        return *r;
    }
    void SubscribeAll(Recorder& r) {
        touch_->eventPointerDown.Add(PointerCallback::Bind(&r, &Recorder::Down));
        touch_->eventPointerDrag.Add(PointerCallback::Bind(&r, &Recorder::DragTo));
        touch_->eventPointerUp.Add(PointerCallback::Bind(&r, &Recorder::Lift));
    }
    static PointerEventData At(float x, float y) {
        PointerEventData e;
        e.position = Vec2(x, y);
        return e;
    }

    TouchManager* touch_ = nullptr;
    std::vector<std::string> trace_;
};

TEST_F(TouchManagerTest, EachPointerCallbackReachesItsOwnListInSubscriptionOrder) {
    Recorder& a = MakeRecorder("a");
    Recorder& b = MakeRecorder("b");
    SubscribeAll(a);
    SubscribeAll(b);
    touch_->OnPointerDown(At(1, 2));
    touch_->OnPointerDrag(At(3, 4));
    touch_->OnPointerUp(At(5, 6));
    const std::vector<std::string> expected = {"a down 1,2", "b down 1,2", "a drag 3,4",
                                               "b drag 3,4", "a up 5,6",   "b up 5,6"};
    EXPECT_EQ(trace_, expected);
}

TEST_F(TouchManagerTest, EmptyListsMakeThePointerCallbacksDoNothing) {
    Recorder& a = MakeRecorder("a");
    // Only the drag list has a subscriber, so a down or up wrongly sent there would leave a line
    // in the trace.
    touch_->eventPointerDrag.Add(PointerCallback::Bind(&a, &Recorder::DragTo));
    touch_->OnPointerDown(At(1, 1));  // nobody on down or up
    touch_->OnPointerUp(At(1, 1));
    EXPECT_TRUE(trace_.empty());
    // The callback is bound anew, so removal works by equality of receiver and method, not by
    // identity. It empties the drag list for the third handler's check.
    touch_->eventPointerDrag.Remove(PointerCallback::Bind(&a, &Recorder::DragTo));
    touch_->OnPointerDrag(At(1, 1));
    EXPECT_TRUE(trace_.empty());
    EXPECT_EQ(touch_->eventPointerDrag.Count(), 0u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(TouchManagerTest, UnsubscribingWithAFreshCallbackRemovesTheLastEqualSubscription) {
    Recorder& a = MakeRecorder("a");
    Recorder& b = MakeRecorder("b");
    touch_->eventPointerDown.Add(PointerCallback::Bind(&a, &Recorder::Down));
    touch_->eventPointerDown.Add(PointerCallback::Bind(&b, &Recorder::Down));
    touch_->eventPointerDown.Add(PointerCallback::Bind(&a, &Recorder::Down));
    // The list holds a, b, a. Dropping the last a leaves a, b; dropping the first would leave b,
    // a, and dropping both only b, so the expected trace tells these apart.
    touch_->eventPointerDown.Remove(PointerCallback::Bind(&a, &Recorder::Down));
    // A different operation of the same receiver is another callback: nothing removed.
    touch_->eventPointerDown.Remove(PointerCallback::Bind(&b, &Recorder::Lift));
    touch_->OnPointerDown(At(7, 8));
    const std::vector<std::string> expected = {"a down 7,8", "b down 7,8"};
    EXPECT_EQ(trace_, expected);
}

TEST_F(TouchManagerTest, TouchesOnTheTouchAreaArriveThroughTheUi) {
    // A full-screen touch area on an overlay canvas, as the scene lays it out.
    test::LoadSceneText(scene(), R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas"}, {"type": "WidgetRect"}, {"type": "GraphicRaycaster"}],
        "children": [{"name": "Touch", "components": [
            {"type": "WidgetRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "offsetMin": [0, 0], "offsetMax": [0, 0]}},
            {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
            {"type": "TouchManager"}]}]}]})");
    // This is the component under the canvas, not touch_, which sits on a separate object outside
    // it. Its Image has alpha 0 and must still receive touches.
    TouchManager* area = scene().Find("Touch")->GetComponent<TouchManager>();
    Recorder& a = MakeRecorder("a");
    area->eventPointerDown.Add(PointerCallback::Bind(&a, &Recorder::Down));
    area->eventPointerDrag.Add(PointerCallback::Bind(&a, &Recorder::DragTo));
    area->eventPointerUp.Add(PointerCallback::Bind(&a, &Recorder::Lift));
    UiInput& input = scene().GetOrAddSystem<UiInput>();
    input.Push(UiInput::Kind::Down, Vec2(100, 200));
    input.Push(UiInput::Kind::Move, Vec2(130, 260));
    input.Push(UiInput::Kind::Up, Vec2(130, 260));
    // All three events are queued before this single frame, which has to deliver them in push
    // order; the move arrives as a drag because the pointer is down.
    StepFrames(1);
    const std::vector<std::string> expected = {"a down 100,200", "a drag 130,260", "a up 130,260"};
    EXPECT_EQ(trace_, expected);
}

}  // namespace
}  // namespace sq
