// Deferred destroy: no calls once marked, references present until the end of the frame,
// hidden then destroyed steps at the flush, and destroying from inside those steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/Event.h"

namespace sq::test {
namespace {

// Objects carrying Probe components are marked with Scene::Destroy, the scene is ticked, and the
// recorded trace and the surviving references are checked. A mark ends the target's ordinary calls
// at once, while its hidden and destroyed steps and the loss of references wait for the flush that
// closes the frame. The trace is one shared list, so setup lines are cleared before a comparison
// and TakeTrace empties it for the next one. The endless routine here gives a target one call due
// in each frame, so its absence from the trace shows that the mark stopped it.
Routine RecordEveryFrame(std::string line) {
    for (;;) {
        co_await WaitNextFrame{};
        Record(line);
    }
}

TEST_F(CoreTest, AMarkedTargetTakesNoFurtherCallsAndItsRefsGoAtTheEndOfTheFrame) {
    struct Case {
        const char* name;
        bool wholeObject;
    };
    for (const Case c : {Case{"object destroyed", true}, Case{"component destroyed", false}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.time().SetFixedStep(0.01);  // physics steps in even frames only: none in frame 3
        Probe* a = s.CreateObject("A").AddComponent<Probe>();
        SceneObject& bObject = s.CreateObject("B");
        Probe* b = bObject.AddComponent<Probe>();
        Event<> event;
        // B gets a callback, a routine and a repeating call on top of its own phases, so each way
        // of being called would leave a line in frame 3 if the mark failed to stop it.
        event.Add(Callback<>::Bind(b, &Probe::Pong));
        b->StartRoutine(RecordEveryFrame("B:routine"));
        b->ScheduleRepeating("Ping", 0.f, 0.01f);  // every frame
        const Ref<Probe> refB(b);
        const Ref<SceneObject> refBObject(&bObject);
        a->react = [&](Probe& self, const std::string& step) {
            // The first two ticks are warm-up whose trace is cleared, so the reaction acts in
            // frame 3 alone and adds no lines to frame 4.
            if (s.time().frameCount() != 3) return;
            if (step == "update") {
                if (c.wholeObject) {
                    s.Destroy(bObject);
                } else {
                    s.Destroy(*b);
                }
                // Raised right after the mark, in the same update step: the receiver still exists,
                // yet no Pong line may appear.
                event.Raise();
            }
            if (step == "update" || step == "late") {
                Record(refB ? "B present" : "B missing");
                Record(refB && refB->markedForDestroy() ? "B marked" : "B not marked");
            }
        };
        s.Tick();
        s.Tick();
        ClearTrace();
        s.Tick();
        // B has no update, routine, ping or late line after the mark. Its references still resolve
        // in A's late step, because B is removed only after that phase.
        EXPECT_EQ(TakeTrace(), Lines({"A:update", "B present", "B marked", "A:late", "B present",
                                      "B marked", "B:hidden", "B:destroyed"}));
        EXPECT_TRUE(refB.missing());
        // Destroying just the component must leave its object alive, so this reference is missing
        // only in the whole-object case.
        EXPECT_EQ(refBObject.missing(), c.wholeObject);
        // The dead receiver's entry is still counted. The event skips it when raised instead of
        // dropping it when the receiver goes.
        EXPECT_EQ(event.Count(), 1u);
        event.Raise();  // the receiver is gone: skipped
        s.Tick();
        // Game time reaches 0.04 s in frame 4, which makes the second 0.02 s physics step due,
        // hence the physics line that frame 3 did not have.
        EXPECT_EQ(TakeTrace(), Lines({"A:physics", "A:update", "A:late"}));
        // The repeating call and the endless routine would never finish by themselves, so zero
        // here means that both were removed along with their component.
        EXPECT_EQ(s.scheduler().Count(), 0u);
        EXPECT_EQ(s.routines().Count(), 0u);
        if (!c.wholeObject) {
            EXPECT_EQ(bObject.GetComponent<Probe>(), nullptr);
        }
    }
}

TEST_F(CoreTest, DestroyingAParentAndItsChildInOneFrameRunsEachStepOnce) {
    struct Case {
        const char* name;
        std::function<void(Scene&, SceneObject& parent, SceneObject& child)> destroy;
    };
    const Case cases[] = {
        {"child then parent", [](Scene& s, SceneObject& p, SceneObject& c) { s.Destroy(c); s.Destroy(p); }},
        {"parent then child", [](Scene& s, SceneObject& p, SceneObject& c) { s.Destroy(p); s.Destroy(c); }},
        {"parent only", [](Scene& s, SceneObject& p, SceneObject&) { s.Destroy(p); }},
        {"child's component, then parent",
         [](Scene& s, SceneObject& p, SceneObject& c) { s.Destroy(*c.GetComponent<Probe>()); s.Destroy(p); }},
        {"parent twice", [](Scene& s, SceneObject& p, SceneObject&) { s.Destroy(p); s.Destroy(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.time().SetFixedStep(step());
        SceneObject& parent = s.CreateObject("P");
        parent.AddComponent<Probe>();
        SceneObject& child = s.CreateObject("C", &parent);
        child.AddComponent<Probe>();
        SceneObject& grandchild = s.CreateObject("G", &child);
        grandchild.AddComponent<Probe>();
        // References are taken before the destroy, because the plain C++ references to these
        // objects dangle after the flush and must not be used there.
        const Ref<SceneObject> refs[] = {&parent, &child, &grandchild};
        s.Tick();
        ClearTrace();
        c.destroy(s, parent, child);
        EXPECT_TRUE(TraceLines().empty()) << "destroying is deferred";
        // Marking reaches down the tree: in the "parent only" case neither child nor grandchild
        // was passed to Destroy, yet both are marked.
        EXPECT_TRUE(child.markedForDestroy());
        EXPECT_TRUE(grandchild.markedForDestroy());
        EXPECT_EQ(s.Find("G"), nullptr) << "a marked object is not found any more";
        s.Tick();
        // The order is parent, child, grandchild in all five cases, so it does not follow the
        // order of the marks, and marking something twice adds no second pair of steps.
        EXPECT_EQ(TakeTrace(), Lines({"P:hidden", "P:destroyed", "C:hidden", "C:destroyed",
                                      "G:hidden", "G:destroyed"}));
        for (const Ref<SceneObject>& r : refs) EXPECT_TRUE(r.missing());
        EXPECT_TRUE(s.roots().empty());
        // One more frame runs on the emptied scene, to exercise the frame loop after the removed
        // components have left it.
        s.Tick();
    }
}

TEST_F(CoreTest, ADestroyedStepMayDestroyMoreInTheSameFlush) {
    Probe* a = scene().CreateObject("A").AddComponent<Probe>();
    SceneObject& b = scene().CreateObject("B");
    b.AddComponent<Probe>();
    SceneObject& c = scene().CreateObject("C");
    Probe* onC = c.AddComponent<Probe>();
    const Ref<SceneObject> refB(&b);
    const Ref<Probe> refOnC(onC);
    // The references are captured by value, so the reaction does not depend on this function's
    // locals. B is destroyed as a whole object, but for C only the component goes.
    a->react = [refB, refOnC](Probe& self, const std::string& step) {
        if (step != "destroyed") return;
        if (refB) self.scene().Destroy(*refB);
        if (refOnC) self.scene().Destroy(*refOnC);
        self.scene().Destroy(self);  // already going: nothing more
    };
    StepFrames(1);
    ClearTrace();
    scene().Destroy(a->gameObject());
    StepFrames(1);
    // B and C run their phases normally, since they are marked only once A's destroyed step runs
    // inside the flush. That same flush then takes them too, the component on C ahead of the
    // object B although B was marked first.
    EXPECT_EQ(TakeTrace(), Lines({"B:physics", "C:physics", "B:update", "C:update", "B:late", "C:late",
                                  "A:hidden", "A:destroyed", "C:hidden", "C:destroyed", "B:hidden",
                                  "B:destroyed"}));
    EXPECT_TRUE(refB.missing());
    EXPECT_TRUE(refOnC.missing());
    EXPECT_EQ(scene().roots().size(), 1u);
    // C's object is the only root left, because just its Probe was destroyed.
    EXPECT_EQ(scene().roots()[0], &c);
}

TEST_F(CoreTest, OnlyStepsThatRanHaveTheirCounterpartAtTheFlush) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&, Probe&)> arrange;
        std::vector<std::string> atFlush;
    };
    const Case cases[] = {
        {"shown", [](SceneObject&, Probe&) {}, Lines({"O:hidden", "O:destroyed"})},
        {"disabled", [](SceneObject&, Probe& p) { p.SetEnabled(false); }, Lines({"O:destroyed"})},
        {"object deactivated", [](SceneObject& o, Probe&) { o.SetActive(false); }, Lines({"O:destroyed"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = scene().CreateObject("O");
        Probe* p = o.AddComponent<Probe>();
        c.arrange(o, *p);
        // Clearing after the arrangement drops the create and shown lines, and the hidden line
        // that disabling or deactivating has already produced. Only what the flush adds is
        // compared.
        ClearTrace();
        scene().Destroy(o);
        StepFrames(1);
        EXPECT_EQ(TakeTrace(), c.atFlush);
    }
    // Never created (inactive since it was made): no step at all.
    SceneObject& never = scene().CreateObject("O");
    // Deactivated before the Probe is added, so the creation step never runs and there is nothing
    // for a destroyed step to answer.
    never.SetActive(false);
    never.AddComponent<Probe>();
    scene().Destroy(never);
    StepFrames(1);
    EXPECT_TRUE(TraceLines().empty());
}

TEST_F(CoreTest, AMarkedComponentIsHiddenAtTheFlushEvenIfItsObjectGoesInactiveFirst) {
    SceneObject& parent = scene().CreateObject("P");
    SceneObject& o = scene().CreateObject("O", &parent);
    Probe* p = o.AddComponent<Probe>();
    ClearTrace();
    // The component is shown when it is marked. Deactivating the parent or disabling it would
    // normally run the hidden step inside the call, but here that step is held back for the flush
    // and still runs once.
    scene().Destroy(*p);
    parent.SetActive(false);
    p->SetEnabled(false);
    EXPECT_TRUE(TraceLines().empty()) << "no calls between the mark and the flush";
    StepFrames(1);
    EXPECT_EQ(TakeTrace(), Lines({"O:hidden", "O:destroyed"}));
}

TEST_F(CoreTest, WhatADestroyedStepAddsToItsDyingObjectGoesWithIt) {
    SceneObject& o = scene().CreateObject("O");
    Probe* p = o.AddComponent<Probe>();
    std::vector<Ref<SceneObject>> made;
    std::vector<Ref<Probe>> added;
    p->react = [&made, &added](Probe& self, const std::string& step) {
        // The guard lets the reaction add things a single time, during the first destroyed step.
        if (step != "destroyed" || !made.empty()) return;
        // The new child hangs under an object already being destroyed, and one Probe goes on each
        // of the two. All three must be gone when this flush ends, not one frame later.
        made.emplace_back(&self.scene().CreateObject("late child", &self.gameObject()));
        added.emplace_back(self.gameObject().AddComponent<Probe>());
        added.emplace_back(made.back()->AddComponent<Probe>());
    };
    StepFrames(1);
    scene().Destroy(o);
    StepFrames(1);
    // This must hold before made[0] is read, and it also proves that the destroyed step ran.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].missing());
    for (const Ref<Probe>& r : added) EXPECT_TRUE(r.missing());
    EXPECT_TRUE(scene().AllObjects().empty());
    StepFrames(2);  // nothing left in the frame's lists points at them
}

}  // namespace
}  // namespace sq::test
