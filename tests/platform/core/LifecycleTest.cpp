// The frame's phase order, per-type order, creation / shown / first-frame rules, and templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/core/Callback.h"
#include "platform/core/FieldJson.h"

namespace sq::test {
namespace {

// ---- Order of one frame ---------------------------------------------------------------------

struct FrameOrderCase {
    // Real seconds that the clock advances per frame. At time scale 1 this is also the game time,
    // up to the cap on long frames.
    double realStep;
    int physicsSteps;  // 50 Hz of game time: steps due within this frame
};

// Joins the shared scene fixture to the parameter interface, so one test body runs for several
// frame lengths.
class FrameOrderTest : public CoreTest, public ::testing::WithParamInterface<FrameOrderCase> {};

TEST_P(FrameOrderTest, RunsEveryPhaseInTheAgreedOrder) {
    const FrameOrderCase& c = GetParam();
    SetStep(c.realStep);
    scene().GetOrAddSystem<RecordingSystem>();
    Probe* a = scene().CreateObject("A").AddComponent<Probe>();
    SceneObject& doomed = scene().CreateObject("Doomed");
    doomed.AddComponent<Probe>();
    // Destroyed during A's update: no update of its own, hidden and destroyed at the very end.
    a->react = [target = Ref<SceneObject>(&doomed)](Probe& self, const std::string& step) {
        // The reference turns missing once the object is gone, so a later update can't destroy it
        // again through a dangling pointer.
        if (step == "update" && target) self.scene().Destroy(*target);
    };
    a->StartRoutine(RecordAfter(WaitNextFrame{}, "A:routine next frame"));
    // 0.01 s is shorter than the smallest step tested, 1/60 s, so both timed waits are over in the
    // first frame in all cases.
    a->StartRoutine(RecordAfter(WaitSeconds{0.01f}, "A:routine game seconds"));
    a->StartRoutine(RecordAfter(WaitRealSeconds{0.01f}, "A:routine real seconds"));
    a->StartRoutine(RecordAfter(WaitEndOfFrame{}, "A:routine end of frame"));
    // A delay of zero does not call at once: the ping comes after the routines of the same frame.
    a->Schedule("Ping", 0.f);
    ClearTrace();

    StepFrames(1);

    std::vector<std::string> expected = {"system:input", "A:first", "Doomed:first"};
    // All objects take one physics step, then the system does, before the next step starts. Doomed
    // takes part because it is marked only later, in A's update.
    for (int s = 0; s < c.physicsSteps; ++s) {
        expected.insert(expected.end(), {"A:physics", "Doomed:physics", "system:physics"});
    }
    // Doomed has no update or late line, as its mark comes before its turn. Its last two steps
    // follow the end-of-frame routine but precede the system's frameEnd.
    expected.insert(expected.end(),
                    {"A:update", "A:routine next frame@1", "A:routine game seconds@1",
                     "A:routine real seconds@1", "A:ping", "system:tweens", "system:animation",
                     "A:late", "system:render", "A:routine end of frame@1", "Doomed:hidden",
                     "Doomed:destroyed", "system:frameEnd"});
    EXPECT_EQ(TakeTrace(), expected) << "real step " << c.realStep;
}

// Steps are the whole 0.02 s slices in the frame: 1/60 s holds none, 0.05 s holds 2.5 and gives 2,
// and the capped 0.25 s holds 12.5 and gives 12.
INSTANTIATE_TEST_SUITE_P(PhysicsStepsPerFrame, FrameOrderTest,
                         ::testing::Values(FrameOrderCase{1.0 / 60.0, 0}, FrameOrderCase{0.02, 1},
                                           FrameOrderCase{0.05, 2}, FrameOrderCase{0.1, 5},
                                           // A stall counts as kMaxRealStep (0.25 s).
                                           FrameOrderCase{1.0, 12}));

// Counts physics steps and checks the step length seen inside and outside them.
class StepCounter : public Component {
public:
    int steps = 0;
    // Once set it stays set, so a single check after the last frame covers them all.
    bool wrongStep = false;
    void OnPhysicsStep() override {
        ++steps;
        // Inside a physics step deltaTime reads as the fixed length, whatever the frame length or
        // time scale.
        if (scene().time().deltaTime() != GameTime::kFixedDeltaTime) wrongStep = true;
    }
    void OnUpdate() override {
        const GameTime& t = scene().time();
        // Outside physics steps deltaTime must be back to the scaled frame time. This catches a
        // fixed step value left in place after the physics phase.
        if (t.deltaTime() != t.unscaledDeltaTime() * t.timeScale()) wrongStep = true;
    }
};

TEST_F(CoreTest, PhysicsStepsFollowGameTimeAtFiftyHertz) {
    struct Case {
        double realStep;
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Steps are frames x real step x scale / 0.02 s. For the last case 30 x 1/30 x 2 is 2 s, so
    // 100 steps. The totals end exactly on a step, so accumulated rounding must not lose the last
    // one.
    const Case cases[] = {
        {1.0 / 60.0, 1.f, 60, 50},   // one second of game time
        {1.0 / 60.0, 0.5f, 120, 50},  // half speed: two real seconds
        {1.0 / 60.0, 0.f, 120, 0},    // paused: no physics at all
        {1.0 / 30.0, 2.f, 30, 100},   // double speed, several steps a frame
    };
    for (const Case& c : cases) {
        // A new scene per case starts with no leftover physics time from the one before.
        Scene s;
        s.time().SetFixedStep(c.realStep);
        s.time().SetTimeScale(c.timeScale);
        StepCounter* counter = s.CreateObject("counter").AddComponent<StepCounter>();
        for (int f = 0; f < c.frames; ++f) s.Tick();
        EXPECT_EQ(counter->steps, c.expectedSteps) << "scale " << c.timeScale;
        EXPECT_FALSE(counter->wrongStep) << "scale " << c.timeScale;
    }
}

// ---- Per-type order ---------------------------------------------------------------------------

class EarlyProbe : public Probe {
public:
    static constexpr const char* kTypeName = "EarlyProbe";
    // Lower numbers run first: -10 goes before Probe, which in turn goes before LateProbe's 10.
    static void Describe(TypeBuilder<EarlyProbe>& t) { t.Order(-10); }
};

// The own type name and description make this a separate type with its own order, while the
// recorded steps are those inherited from Probe.
class LateProbe : public Probe {
public:
    static constexpr const char* kTypeName = "LateProbe";
    static void Describe(TypeBuilder<LateProbe>& t) { t.Order(10); }
};

TEST_F(CoreTest, PerTypeOrderComesBeforeSceneOrderInEveryPhase) {
    SetStep(GameTime::kFixedDeltaTime);  // exactly one physics step in the frame
    // Created in the order L1, P1, E1, P2, E2, so creation order alone would give a different
    // trace. Within one type it still decides: E1 before E2, P1 before P2.
    scene().CreateObject("L1").AddComponent<LateProbe>();
    scene().CreateObject("P1").AddComponent<Probe>();
    scene().CreateObject("E1").AddComponent<EarlyProbe>();
    scene().CreateObject("P2").AddComponent<Probe>();
    scene().CreateObject("E2").AddComponent<EarlyProbe>();
    ClearTrace();

    StepFrames(1);

    std::vector<std::string> expected;
    // The phase is the outer loop: all components finish one phase before any starts the next, and
    // the type order applies anew in each.
    for (const char* phase : {"first", "physics", "update", "late"}) {
        for (const char* who : {"E1", "E2", "P1", "P2", "L1"}) {
            expected.push_back(std::string(who) + ":" + phase);
        }
    }
    EXPECT_EQ(TakeTrace(), expected);
}

// ---- Phase lists by the calls a type has ---------------------------------------------------------

// Each records only the calls it has of its own.
class UpdateOnly : public Component {
public:
    static constexpr const char* kTypeName = "UpdateOnly";
    void OnUpdate() override { Record(gameObject().name() + ":update"); }
};
class LateOnly : public Component {
public:
    static constexpr const char* kTypeName = "LateOnly";
    static void Describe(TypeBuilder<LateOnly>& t) { t.Order(-5); }
    void OnLateUpdate() override { Record(gameObject().name() + ":late"); }
};
class PhysicsOnly : public Component {
public:
    static constexpr const char* kTypeName = "PhysicsOnly";
    void OnPhysicsStep() override { Record(gameObject().name() + ":physics"); }
};
// Has the update only through its base: it must still be called.
class InheritsUpdate : public UpdateOnly {
public:
    static constexpr const char* kTypeName = "InheritsUpdate";
};
class Quiet : public Component {
public:
    static constexpr const char* kTypeName = "Quiet";
};

TEST(PhaseCalls, ATypeHasAPhaseExactlyWhenItOrABaseOverridesItsCall) {
    const struct {
        const char* name;
        const ComponentType& type;
        bool updates, lateUpdates, physicsSteps;
    } cases[] = {
        {"update only", TypeRegistry::Ensure<UpdateOnly>(), true, false, false},
        {"after-update only", TypeRegistry::Ensure<LateOnly>(), false, true, false},
        {"physics step only", TypeRegistry::Ensure<PhysicsOnly>(), false, false, true},
        {"update through its base", TypeRegistry::Ensure<InheritsUpdate>(), true, false, false},
        {"none", TypeRegistry::Ensure<Quiet>(), false, false, false},
        {"all three", TypeRegistry::Ensure<Probe>(), true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type.updates, c.updates);
        EXPECT_EQ(c.type.lateUpdates, c.lateUpdates);
        EXPECT_EQ(c.type.physicsSteps, c.physicsSteps);
    }
}

TEST_F(CoreTest, ComponentsWithSomePhasesKeepTypeThenSceneOrderInEach) {
    SetStep(GameTime::kFixedDeltaTime);  // exactly one physics step in the frame
    scene().CreateObject("U1").AddComponent<UpdateOnly>();
    SceneObject& mixed = scene().CreateObject("M");
    mixed.AddComponent<Quiet>();
    mixed.AddComponent<LateOnly>();
    mixed.AddComponent<PhysicsOnly>();
    scene().CreateObject("P1").AddComponent<Probe>();
    scene().CreateObject("I1").AddComponent<InheritsUpdate>();
    scene().CreateObject("L1").AddComponent<LateOnly>();
    StepFrames(1);  // first frames
    ClearTrace();

    StepFrames(1);

    EXPECT_EQ(TakeTrace(), Lines({"M:physics", "P1:physics", "U1:update", "P1:update", "I1:update", "M:late",
                                  "L1:late", "P1:late"}));
}

TEST_F(CoreTest, AComponentAddedWithOnlyOnePhaseIsCalledFromItsNextPhaseAndNotAfterItGoes) {
    SceneObject& o = scene().CreateObject("O");
    StepFrames(1);
    o.AddComponent<UpdateOnly>();
    scene().CreateObject("L").AddComponent<LateOnly>();
    ClearTrace();
    StepFrames(1);
    EXPECT_EQ(TakeTrace(), Lines({"O:update", "L:late"}));
    // Marked for destroy, it takes no further calls; its list goes on without it.
    scene().Destroy(*o.GetComponent<UpdateOnly>());
    StepFrames(2);
    EXPECT_EQ(TakeTrace(), Lines({"L:late", "L:late"}));
}

// ---- Loading: creation, shown and first frame ---------------------------------------------------

struct LoadCase {
    const char* name;
    // Creation depends on this flag alone. A component disabled on an active object is created at
    // load but not shown.
    bool activeAtLoad;
    bool enabledAtLoad;
    std::vector<std::string> atLoad;       // when the batch ends
    std::vector<std::string> firstFrame;   // frame 1
    std::vector<std::string> switchingOn;  // object activated, then component enabled
    std::vector<std::string> nextFrame;    // frame 2
};

TEST_F(CoreTest, LoadingRunsCreationAtFirstActivationAndFirstFrameOnceShown) {
    // In the last two cases creation waits for the object's activation. In the last one SetActive
    // brings only the create step and SetEnabled then brings the shown step, though the trace
    // lists them together.
    const LoadCase cases[] = {
        {"active and enabled", true, true, Lines({"O:create", "O:shown"}),
         Lines({"O:first", "O:update", "O:late"}), {}, Lines({"O:update", "O:late"})},
        {"disabled on an active object", true, false, Lines({"O:create"}), {}, Lines({"O:shown"}),
         Lines({"O:first", "O:update", "O:late"})},
        {"on an inactive object", false, true, {}, {}, Lines({"O:create", "O:shown"}),
         Lines({"O:first", "O:update", "O:late"})},
        {"disabled on an inactive object", false, false, {}, {}, Lines({"O:create", "O:shown"}),
         Lines({"O:first", "O:update", "O:late"})},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.time().SetFixedStep(step());
        s.time().SetTimeScale(0.f);  // no physics steps: this is about the other phases
        ClearTrace();
        SceneObject* o = nullptr;
        Probe* p = nullptr;
        {
            // The inner block matters: the batch ends when this object goes out of scope, and the
            // postponed steps run there.
            Scene::LoadBatch batch(s);
            o = &s.CreateObject("O");
            p = o->AddComponent<Probe>();
            // Both flags are set while the batch is open, so the steps see the final state and not
            // the active, enabled state that new objects start with.
            p->SetEnabled(c.enabledAtLoad);
            o->SetActive(c.activeAtLoad);
            EXPECT_TRUE(TraceLines().empty()) << "no steps while the batch is open";
        }
        EXPECT_EQ(TakeTrace(), c.atLoad);
        s.Tick();
        EXPECT_EQ(TakeTrace(), c.firstFrame);
        // In the first case both calls change nothing and must record nothing.
        o->SetActive(true);
        p->SetEnabled(true);
        EXPECT_EQ(TakeTrace(), c.switchingOn);
        s.Tick();
        // The first-frame step appears here only for the cases that were not yet shown in frame 1,
        // and it comes before their first update.
        EXPECT_EQ(TakeTrace(), c.nextFrame);
    }
}

TEST_F(CoreTest, LoadingMakesEveryObjectBeforeTheFirstCreationStep) {
    std::vector<bool> sawOther;
    {
        Scene::LoadBatch batch(scene());
        Probe* a = scene().CreateObject("A").AddComponent<Probe>();
        scene().CreateObject("B").AddComponent<Probe>();
        // The reaction can be set in time only because the batch holds the steps back. Outside a
        // batch the create step would already have run inside AddComponent.
        a->react = [&sawOther](Probe& self, const std::string& step) {
            if (step == "create") sawOther.push_back(self.scene().Find("B") != nullptr);
        };
    }
    // A single true means that the create step ran once and that B, made after A, could already be
    // found.
    EXPECT_EQ(sawOther, std::vector<bool>{true});
    // Creation and shown are paired per component: A gets both before B gets its first.
    EXPECT_EQ(TakeTrace(), Lines({"A:create", "A:shown", "B:create", "B:shown"}));
}

TEST_F(CoreTest, AbandonedLoadLeavesNothingBehindAndRunsNoSteps) {
    SceneObject& before = scene().CreateObject("Before");
    ClearTrace();
    {
        Scene::LoadBatch batch(scene());
        // The batch touches an object from before it in two ways, with a new child and with a new
        // component, and both must be undone.
        SceneObject& o = scene().CreateObject("Half", &before);
        o.AddComponent<Probe>();
        before.AddComponent<Probe>()->label = "added to Before";
        batch.Abandon();
    }
    EXPECT_TRUE(TraceLines().empty());
    EXPECT_TRUE(before.children().empty());
    EXPECT_TRUE(before.components().empty());
    // Only the object made outside the batch remains.
    EXPECT_EQ(scene().AllObjects().size(), 1u);
    // Two frames show that no first-frame or update call is still queued for the discarded
    // components.
    StepFrames(2);
    EXPECT_TRUE(TraceLines().empty());
}

TEST_F(CoreTest, AFirstFrameWaitsUntilTheComponentIsShownAgain) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> hide;
        std::function<void(Probe&)> show;
    };
    const Case cases[] = {
        {"disabled", [](Probe& p) { p.SetEnabled(false); }, [](Probe& p) { p.SetEnabled(true); }},
        {"deactivated", [](Probe& p) { p.gameObject().SetActive(false); },
         [](Probe& p) { p.gameObject().SetActive(true); }},
    };
    time().SetTimeScale(0.f);  // no physics steps
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* p = scene().CreateObject("O").AddComponent<Probe>();
        // The component was shown on being added, which made a first frame due. Hiding it must
        // hold that step back without losing it.
        c.hide(*p);  // shown and hidden before its first frame came
        ClearTrace();
        StepFrames(2);
        EXPECT_TRUE(TraceLines().empty());
        c.show(*p);
        StepFrames(1);
        EXPECT_EQ(TakeTrace(), Lines({"O:shown", "O:first", "O:update", "O:late"}));
        // Hidden and shown again after the first frame has run: both steps are recorded, but no
        // second first frame follows.
        c.hide(*p);
        c.show(*p);
        StepFrames(1);
        EXPECT_EQ(TakeTrace(), Lines({"O:hidden", "O:shown", "O:update", "O:late"})) << "only one first frame";
        // The scene is shared by both cases, so the object is removed and its closing steps are
        // cleared before the next case starts.
        scene().Destroy(p->gameObject());
        StepFrames(1);
        ClearTrace();
    }
}

// Spawns one object with a probe ("N") the first time it reaches `phase` in frame 1.
class Spawner : public Probe {
public:
    static constexpr const char* kTypeName = "Spawner";
    // Schedule finds its target by name, so Ping is registered for this type.
    static void Describe(TypeBuilder<Spawner>& t) { t.Operation("Ping", &Spawner::Ping); }
    std::string phase;
    bool spawned = false;
    void Spawn(const std::string& now) {
        // Besides the once-only flag, the frame check keeps a phase reached in frame 2 from
        // spawning, which would make a late object look like a correct one.
        if (spawned || now != phase || scene().time().frameCount() != 1) return;
        spawned = true;
        scene().CreateObject("N").AddComponent<Probe>();
    }
    // Routines call Spawn themselves with a phase name of their own. The other phases reach it
    // through the probe's react hook.
    Routine InRoutinePhase() {
        co_await WaitNextFrame{};
        Spawn("routine");
    }
    Routine AtEndOfFrame() {
        co_await WaitEndOfFrame{};
        Spawn("end of frame");
    }
};

TEST_F(CoreTest, SomethingMadeDuringAPhaseJoinsTheFrameLoopAtItsFirstFrame) {
    struct Case {
        const char* phase;
        bool firstFrameInFrame1;  // made among first frames: joins this frame's later phases
    };
    // Only the first-frame phase takes in components made while it runs. Once it has passed, a new
    // component waits for the next frame, even if it was made before update or late.
    const Case cases[] = {{"first", true},   {"physics", false}, {"update", false},
                          {"routine", false}, {"ping", false},    {"late", false},
                          {"end of frame", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        Scene s;
        s.time().SetFixedStep(GameTime::kFixedDeltaTime);  // one physics step a frame
        // The reaction is set after the component is added, so its own create and shown steps do
        // not reach Spawn.
        Spawner* sp = s.CreateObject("S").AddComponent<Spawner>();
        sp->phase = c.phase;
        // The cast is valid because this reaction is put on a Spawner and nowhere else.
        sp->react = [](Probe& self, const std::string& step) { static_cast<Spawner&>(self).Spawn(step); };
        sp->StartRoutine(sp->InRoutinePhase());
        sp->StartRoutine(sp->AtEndOfFrame());
        sp->Schedule("Ping", 0.f);
        ClearTrace();
        s.Tick();
        std::vector<std::string> trace = TakeTrace();
        // Keeps only the new object's lines. Searching backwards from position 0 can match only at
        // the start, so this is a prefix test for "N:".
        const auto n = [](std::vector<std::string> lines) {
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const std::string& l) { return l.rfind("N:", 0) != 0; }),
                        lines.end());
            return lines;
        };
        // Create and shown run inside the spawning call in each phase. What differs is whether the
        // first frame and the later phases follow in the same frame.
        EXPECT_EQ(n(trace), c.firstFrameInFrame1
                                ? Lines({"N:create", "N:shown", "N:first", "N:physics", "N:update", "N:late"})
                                : Lines({"N:create", "N:shown"}));
        // The second frame must bring the late starters their first-frame step, and must not
        // repeat it for the one that already had it.
        s.Tick();
        EXPECT_EQ(n(TakeTrace()), c.firstFrameInFrame1 ? Lines({"N:physics", "N:update", "N:late"})
                                                       : Lines({"N:first", "N:physics", "N:update", "N:late"}));
    }
}

TEST_F(CoreTest, WhenTheCurrentSceneGoesThePreviousOneIsCurrentAgain) {
    EXPECT_EQ(Scene::Current(), &scene());
    {
        Scene other;
        // Constructing a scene makes it the current one without a call to MakeCurrent.
        EXPECT_EQ(Scene::Current(), &other);
        scene().MakeCurrent();
        EXPECT_EQ(Scene::Current(), &scene());
        // Made current again before it is destroyed, so the check below tests the fallback and not
        // a scene that was current already.
        other.MakeCurrent();
    }
    EXPECT_EQ(Scene::Current(), &scene());
}

// ---- Synchronous steps ------------------------------------------------------------------------

struct SyncCase {
    const char* name;
    // Builds the situation (its steps are not checked), returns the action to check.
    std::function<std::function<void()>(Scene&, SceneObject& parent, SceneObject& child)> arrange;
    // The exact steps recorded by the time the action returns. No tick follows, so a step put off
    // to the next frame would be missed here.
    std::vector<std::string> duringAction;
};

TEST_F(CoreTest, ActivatingEnablingAndAddingRunTheirStepsInsideTheCall) {
    const SyncCase cases[] = {
        {"AddComponent on an active object",
         [](Scene&, SceneObject&, SceneObject& child) {
             // The label is set only after AddComponent returns, yet the lines read "C:create" and
             // "C:shown" and not "new:", which proves that the steps ran inside the call.
             return [&child] { child.AddComponent<Probe>()->label = "new"; };
         },
         Lines({"C:create", "C:shown"})},
        {"AddComponent on an inactive object",
         [](Scene&, SceneObject&, SceneObject& child) {
             // With the object inactive, adding a component runs neither create nor shown. Both
             // wait for the first activation.
             child.SetActive(false);
             return [&child] { child.AddComponent<Probe>(); };
         },
         {}},
        {"SetActive(true) on an object inactive since it was made",
         [](Scene&, SceneObject&, SceneObject& child) {
             child.SetActive(false);
             child.AddComponent<Probe>();
             return [&child] { child.SetActive(true); };
         },
         Lines({"C:create", "C:shown"})},
        {"SetActive(false)",
         [](Scene&, SceneObject&, SceneObject& child) {
             child.AddComponent<Probe>();
             return [&child] { child.SetActive(false); };
         },
         Lines({"C:hidden"})},
        {"SetActive(false) on the parent",
         [](Scene&, SceneObject& parent, SceneObject& child) {
             child.AddComponent<Probe>();
             // The child's own flag is untouched. It is hidden because an ancestor became
             // inactive.
             return [&parent] { parent.SetActive(false); };
         },
         Lines({"C:hidden"})},
        {"SetActive(true) on the parent again",
         [](Scene&, SceneObject& parent, SceneObject& child) {
             child.AddComponent<Probe>();
             // The component was created before the parent went off, so switching the parent on
             // again shows it without a second create step.
             parent.SetActive(false);
             return [&parent] { parent.SetActive(true); };
         },
         Lines({"C:shown"})},
        {"SetParent under an inactive object",
         [](Scene& s, SceneObject&, SceneObject& child) {
             child.AddComponent<Probe>();
             SceneObject& off = s.CreateObject("Off");
             off.SetActive(false);
             // Moving under an inactive parent switches the child off in effect, so the hidden
             // step runs although no SetActive call was made on it.
             return [&child, &off] { child.SetParent(&off); };
         },
         Lines({"C:hidden"})},
        {"SetEnabled(false)",
         [](Scene&, SceneObject&, SceneObject& child) {
             Probe* p = child.AddComponent<Probe>();
             return [p] { p->SetEnabled(false); };
         },
         Lines({"C:hidden"})},
        {"SetEnabled(true)",
         [](Scene&, SceneObject&, SceneObject& child) {
             Probe* p = child.AddComponent<Probe>();
             p->SetEnabled(false);
             return [p] { p->SetEnabled(true); };
         },
         Lines({"C:shown"})},
        {"SetEnabled(true) on an inactive object",
         [](Scene&, SceneObject&, SceneObject& child) {
             Probe* p = child.AddComponent<Probe>();
             p->SetEnabled(false);
             child.SetActive(false);
             // The component has been created, but while its object is inactive enabling it only
             // records the flag and shows nothing.
             return [p] { p->SetEnabled(true); };
         },
         {}},
        {"Clone (fields are copied before the creation step)",
         [](Scene& s, SceneObject&, SceneObject& child) {
             // A set label replaces the object's name in the trace. The copy's very first line
             // already carries it, so the fields were there before the create step ran.
             child.AddComponent<Probe>()->label = "copy of C";
             return [&s, &child] { s.Clone(child); };
         },
         Lines({"copy of C:create", "copy of C:shown"})},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        SceneObject& parent = s.CreateObject("P");
        SceneObject& child = s.CreateObject("C", &parent);
        // The action refers to objects owned by this iteration's scene, so it must run before the
        // scene goes. Building it apart from running it lets the trace be cleared in between.
        const std::function<void()> action = c.arrange(s, parent, child);
        ClearTrace();
        action();
        EXPECT_EQ(TakeTrace(), c.duringAction);
    }
}

TEST_F(CoreTest, ACloneIsShownWhenCloneReturnsAndGetsItsFirstFrameNextFrame) {
    SceneObject& original = scene().CreateObject("Original");
    scene().CreateObject("Child", &original).AddComponent<Probe>();
    // Uses up the original's first frame, so the only first-frame line later on must be the
    // clone's.
    StepFrames(1);
    ClearTrace();

    // The Probe sits on a child, so this also checks that cloning copies the tree below the object
    // and runs the copied components' steps.
    SceneObject& copy = scene().Clone(original);

    ASSERT_EQ(copy.children().size(), 1u);
    Probe* cloned = copy.children()[0]->GetComponent<Probe>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->isShown());
    EXPECT_EQ(TakeTrace(), Lines({"Child:create", "Child:shown"}));
    // Time scale 0 rules out physics lines in the next frame.
    time().SetTimeScale(0.f);
    StepFrames(1);
    // Both children are called "Child": the original's update, then the clone's first frame
    // (first frames come before updates) and update.
    EXPECT_EQ(TakeTrace(), Lines({"Child:first", "Child:update", "Child:update", "Child:late",
                                  "Child:late"}));
}

// ---- Templates -----------------------------------------------------------------------------------

TEST_F(CoreTest, ATemplateTakesNoCalls) {
    SceneObject& tpl = scene().CreateTemplate("Icon");
    Probe* p = tpl.AddComponent<Probe>();
    // A callback bound to a component in a template is accepted, but calling it does nothing.
    Callback<> cb = Callback<>::Bind(p, &Probe::Ping);
    // The start is refused with a single warning, and the returned handle can still be asked and
    // reports that nothing runs.
    const RoutineHandle h = p->StartRoutine(RecordAfter(WaitNextFrame{}, "template routine"));
    StepFrames(3);
    cb();
    EXPECT_TRUE(TraceLines().empty());
    EXPECT_FALSE(p->isShown());
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(Warnings("can't start while its object is inactive"), 1) << LogText();
    // A template is kept out of both the name lookup and the scene's roots, so code that walks the
    // scene does not meet it.
    EXPECT_EQ(scene().Find("Icon"), nullptr);
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(CoreTest, ACloneOfATemplateKeepsTheTemplatesActiveFlags) {
    struct Case {
        bool templateActive;
        std::vector<std::string> duringClone;
        std::vector<std::string> onActivate;
    };
    const Case cases[] = {
        {true, Lines({"Icon:create", "Icon:shown"}), {}},
        {false, {}, Lines({"Icon:create", "Icon:shown"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateActive ? "active template" : "inactive template");
        SceneObject& tpl = scene().CreateTemplate("Icon");
        tpl.AddComponent<Probe>();
        SceneObject& off = scene().CreateObject("OffChild", &tpl);
        off.AddComponent<Probe>();
        // The child is switched off on its own, to check that flags are copied per object and not
        // just for the top one.
        off.SetActive(false);
        tpl.SetActive(c.templateActive);
        ClearTrace();

        SceneObject& copy = scene().Clone(tpl);
        EXPECT_FALSE(copy.isTemplate());
        // The copy takes the template's own active flag, so cloning an inactive template gives an
        // inactive object whose steps wait for its activation.
        EXPECT_EQ(copy.activeSelf(), c.templateActive);
        ASSERT_EQ(copy.children().size(), 1u);
        EXPECT_FALSE(copy.children()[0]->activeSelf());
        EXPECT_EQ(TakeTrace(), c.duringClone);
        // For the active template this changes nothing and records nothing. In the other case it
        // runs create and shown for Icon only, as the child's own flag still holds its Probe back.
        copy.SetActive(true);
        EXPECT_EQ(TakeTrace(), c.onActivate);
        EXPECT_TRUE(tpl.isTemplate());
        // Neither cloning nor activating the copy may wake the template itself.
        EXPECT_FALSE(tpl.GetComponent<Probe>()->isShown());
    }
}

}  // namespace
}  // namespace sq::test
