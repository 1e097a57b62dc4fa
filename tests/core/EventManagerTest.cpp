/*
 * Drives the shared event hub with listeners that live in a fixture scene, and checks who is
 * called, with what payload and in what order. A listener appends its name, a tag and the payload
 * to one trace vector held by the fixture, so a single comparison covers both the calls and their
 * order. A test makes listeners, subscribes bound callbacks, raises events and compares the trace,
 * clearing it first when one raise is to be judged alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "support/SceneFixture.h"

namespace sq {
namespace {

// Records what it receives; the name tells subscribers apart in the shared trace.
class Listener : public Component {
public:
    void OnTakePhoto(int32_t id) { trace->push_back(name + ":take" + std::to_string(id)); }
    void OnTakePhotoOther(int32_t id) { trace->push_back(name + ":other" + std::to_string(id)); }
    void OnIcon(TypeObjectTarget t) {
        trace->push_back(name + ":icon" + std::to_string(static_cast<int>(t)));
    }
    void OnReady(bool done) { trace->push_back(name + (done ? ":ready" : ":notready")); }
    void OnAfterPhoto(TypeObjectTarget t) {
        trace->push_back(name + ":after" + std::to_string(static_cast<int>(t)));
    }
    void OnPhoto() { trace->push_back(name + ":photo"); }
    // Subscribes a further callback while a raise is running.
    void OnPhotoSubscribing() {
        trace->push_back(name + ":photo-sub");
        // Binds OnPhoto and not this method again, so each raise adds exactly one plain callback
        // and the trace grows by one entry at a time.
        EventManager::Instance()->AddEventPhoto(EventPhoto::Bind(this, &Listener::OnPhoto));
    }

    std::string name;
    // Borrowed from the fixture and null until Make sets it. The callbacks write through it
    // unchecked, so it must be set before the first raise.
    std::vector<std::string>* trace = nullptr;
};

class EventManagerTest : public test::SceneFixture {
protected:
    // The listener sits on a scene object of the same name. The returned pointer is good only
    // until that object is destroyed.
    Listener* Make(const std::string& name) {
        Listener* l = scene().CreateObject(name).AddComponent<Listener>();
        l->name = name;
        l->trace = &trace;
        return l;
    }
    EventManager& hub() { return *EventManager::Instance(); }
    std::vector<std::string> trace;
};

TEST_F(EventManagerTest, EachEventCarriesItsPayloadToItsSubscribers) {
    Listener* a = Make("a");
    hub().AddEventTakePhoto(EventTakePhoto::Bind(a, &Listener::OnTakePhoto));
    hub().AddEventActiveIcon(EventActiveIcon::Bind(a, &Listener::OnIcon));
    hub().AddEventTargetObjectQuest(EventTargetObjectQuest::Bind(a, &Listener::OnReady));
    hub().AddEventActiveActionAfterPhoto(EventActiveActionAfterPhoto::Bind(a, &Listener::OnAfterPhoto));
    hub().AddEventPhoto(EventPhoto::Bind(a, &Listener::OnPhoto));

    hub().ActiveEventTakePhoto(7);
    hub().ActiveEventActiveIcon(TypeObjectTarget::monsterNight);
    hub().ActiveEventTargetObjectQuest(true);
    hub().ActiveEventTargetObjectQuest(false);
    hub().ActiveEventActiveActionAfterPhoto(TypeObjectTarget::bird);
    hub().ActiveEventPhoto();
    // The icon and after numbers are the enumerators' integer values, 3 for monsterNight and 1 for
    // bird, so reordering the enum breaks this expectation.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:take7", "a:icon3", "a:ready", "a:notready",
                                               "a:after1", "a:photo"}));
}

TEST_F(EventManagerTest, RaiseWithNoSubscribersDoesNothing) {
    // Emptied first so that the check below sees only what the two raises write.
    Log::Clear();
    hub().ActiveEventTakePhoto(1);
    hub().ActiveEventPhoto();
    EXPECT_TRUE(Log::Entries().empty());
    EXPECT_TRUE(trace.empty());
}

TEST_F(EventManagerTest, TwiceSubscribedIsCalledTwiceAndOneRemoveDropsTheLaterOne) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    hub().AddEventTakePhoto(EventTakePhoto::Bind(a, &Listener::OnTakePhoto));
    hub().AddEventTakePhoto(EventTakePhoto::Bind(b, &Listener::OnTakePhoto));
    hub().AddEventTakePhoto(EventTakePhoto::Bind(a, &Listener::OnTakePhoto));
    hub().ActiveEventTakePhoto(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:take1", "b:take1", "a:take1"}));

    trace.clear();
    // A freshly made callback for the same receiver and operation removes the last occurrence.
    hub().RemoveEventTakePhoto(EventTakePhoto::Bind(a, &Listener::OnTakePhoto));
    hub().ActiveEventTakePhoto(2);
    // Subscribed as a, b, a; dropping the later a leaves a, b. Had the first been dropped, the
    // trace would read b:take2, a:take2.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:take2", "b:take2"}));

    trace.clear();
    hub().RemoveEventTakePhoto(EventTakePhoto::Bind(a, &Listener::OnTakePhoto));
    hub().ActiveEventTakePhoto(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:take3"}));
}

// A remove has to match both receiver and operation. The attempts differ in one of the two, or
// target an event that has no subscribers.
TEST_F(EventManagerTest, RemovingWhatIsNotSubscribedChangesNothing) {
    Listener* a = Make("a");
    hub().AddEventTakePhoto(EventTakePhoto::Bind(a, &Listener::OnTakePhoto));
    hub().RemoveEventTakePhoto(EventTakePhoto::Bind(a, &Listener::OnTakePhotoOther));  // other op
    hub().RemoveEventTakePhoto(EventTakePhoto::Bind(Make("b"), &Listener::OnTakePhoto));  // other receiver
    hub().RemoveEventPhoto(EventPhoto::Bind(a, &Listener::OnPhoto));  // empty event
    hub().ActiveEventTakePhoto(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:take4"}));
    EXPECT_EQ(hub().OnEventPhoto.Count(), 0u);
}

TEST_F(EventManagerTest, SubscribingDuringARaiseAppliesFromTheNextRaise) {
    Listener* a = Make("a");
    hub().AddEventPhoto(EventPhoto::Bind(a, &Listener::OnPhotoSubscribing));
    hub().ActiveEventPhoto();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:photo-sub"}));
    // The second raise sees the one added by the first, not the one it adds itself.
    trace.clear();
    hub().ActiveEventPhoto();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:photo-sub", "a:photo"}));
    trace.clear();
    hub().ActiveEventPhoto();
    // The list holds one callback at the first raise, two at the second and three at the third,
    // each raise running only those present when it began.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:photo-sub", "a:photo", "a:photo"}));
}

TEST_F(EventManagerTest, DestroyedSubscriberIsSkipped) {
    Listener* a = Make("a");
    Listener* b = Make("b");
    hub().AddEventTakePhoto(EventTakePhoto::Bind(a, &Listener::OnTakePhoto));
    hub().AddEventTakePhoto(EventTakePhoto::Bind(b, &Listener::OnTakePhoto));
    // Destroying only marks the object; it goes away during the next frame step. The subscription
    // is never removed by hand, so both raises test that the hub itself passes over the receiver.
    // Do not use a after the step.
    scene().Destroy(a->gameObject());
    hub().ActiveEventTakePhoto(5);  // marked: no further calls
    StepFrames(1);
    hub().ActiveEventTakePhoto(6);  // gone
    EXPECT_EQ(trace, (std::vector<std::string>{"b:take5", "b:take6"}));
}

}  // namespace
}  // namespace sq
