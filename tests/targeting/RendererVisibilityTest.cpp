// Renderer visibility: frustum tests of every shown renderer against every shown camera, and the
// became-visible / became-invisible calls that start and stop a target's visibility test.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RendererVisibility.h"
#include "targeting/TargetingScene.h"

namespace sq {
namespace {

using test::Calls;
using test::Lines;
using test::TakeCalls;

/// Records the visibility calls of its object as "<object>:visible" / "<object>:invisible".
class VisibilityProbe : public Component {
public:
    static constexpr const char* kTypeName = "VisibilityProbe";
    // Set by a test to make this one probe fail; other probes on the same object keep their own
    // flag.
    bool throws = false;
    void OnBecameVisible() override { Note("visible"); }
    void OnBecameInvisible() override { Note("invisible"); }

private:
    // The line is written before the throw, so a failing probe still leaves proof that it was
    // called.
    void Note(const char* what) {
        Calls().push_back(gameObject().name() + ":" + what);
        if (throws) throw std::runtime_error("probe failure");
    }
};

class RendererVisibilityTest : public test::TargetingFixture {
public:
    // Both cameras look along +z and stand 100 units apart, so at z = 10 the box can be in front
    // of one of them and out of the other's view. Layer 4 gives the culling mask test a bit to
    // clear, and "Bare" is a renderer with no shape. The probe type is registered first because
    // the scene text names it.
    void SetUp() override {
        TypeRegistry::Ensure<VisibilityProbe>();
        test::LoadSceneText(scene(), R"({"objects": [
            {"id": "Eye", "name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"id": "Side", "name": "Side", "position": [100, 0, 0], "components": [{"type": "Camera"}]},
            {"id": "Box", "name": "Box", "position": [0, 0, 10], "layer": 4,
             "components": [{"type": "MeshRenderer", "fields": {"shape": "box"}}, {"type": "VisibilityProbe"}]},
            {"id": "Bare", "name": "Bare", "position": [0, 0, 10],
             "components": [{"type": "MeshRenderer"}, {"type": "VisibilityProbe"}]}
        ]})");
        vis_ = &scene().GetOrAddSystem<RendererVisibility>();
        eye_ = scene().Find("Eye")->GetComponent<Camera>();
        side_ = scene().Find("Side")->GetComponent<Camera>();
        box_ = scene().Find("Box");
    }
    // Public, because the step lambdas reach these members through a RendererVisibilityTest
    // reference; from inside a test's derived class, protected members could not be used that way.
    RendererVisibility* vis_ = nullptr;
    Camera* eye_ = nullptr;
    Camera* side_ = nullptr;
    SceneObject* box_ = nullptr;
};

// The calls follow one question per renderer, whether at least one camera sees it, and not the
// answer of each camera. Moving from one view straight into another is therefore no change.
TEST_F(RendererVisibilityTest, CallsComeOnTheChangesBetweenSeenByNoneAndSeenBySome) {
    struct Step {
        const char* what;
        std::function<void(RendererVisibilityTest&)> change;
        std::vector<std::string> calls;
    };
    // The steps build on each other. From the fifth on the box stands at x = 100, where the side
    // camera alone sees it, so switching that camera off or clearing bit 4 of its mask ends the
    // visibility. The mask -1 has all bits set and draws every layer again.
    const Step steps[] = {
        {"in view", [](RendererVisibilityTest&) {}, {"Box:visible"}},
        {"still in view", [](RendererVisibilityTest&) {}, {}},
        {"behind the camera", [](RendererVisibilityTest& t) { t.box_->transform().SetPosition(Vec3(0.f, 0.f, -10.f)); }, {"Box:invisible"}},
        {"back", [](RendererVisibilityTest& t) { t.box_->transform().SetPosition(Vec3(0.f, 0.f, 10.f)); }, {"Box:visible"}},
        {"into the other camera's view only", [](RendererVisibilityTest& t) { t.box_->transform().SetPosition(Vec3(100.f, 0.f, 10.f)); },
         {}},
        {"that camera switched off", [](RendererVisibilityTest& t) { t.side_->SetEnabled(false); }, {"Box:invisible"}},
        {"and on", [](RendererVisibilityTest& t) { t.side_->SetEnabled(true); }, {"Box:visible"}},
        {"its layer not drawn", [](RendererVisibilityTest& t) { t.side_->cullingMask = ~(1 << 4); }, {"Box:invisible"}},
        {"drawn again", [](RendererVisibilityTest& t) { t.side_->cullingMask = -1; }, {"Box:visible"}},
        {"renderer disabled", [](RendererVisibilityTest& t) { t.box_->GetComponent<MeshRenderer>()->SetEnabled(false); },
         {"Box:invisible"}},
        {"renderer enabled", [](RendererVisibilityTest& t) { t.box_->GetComponent<MeshRenderer>()->SetEnabled(true); }, {"Box:visible"}},
        {"the probe disabled, then out of view",
         [](RendererVisibilityTest& t) {
             // A disabled probe hears nothing, but the renderer's state still has to move on; the
             // IsSeen check after the loop shows that it did.
             t.box_->GetComponent<VisibilityProbe>()->SetEnabled(false);
             t.box_->transform().SetPosition(Vec3(0.f, 0.f, -10.f));
         },
         {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(*this);
        StepFrames(1);
        // Taking the calls also empties the record, so each step is compared with the calls of its
        // own frame.
        EXPECT_EQ(TakeCalls(), s.calls);
    }
    EXPECT_FALSE(vis_->IsSeen(*box_->GetComponent<MeshRenderer>()));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(RendererVisibilityTest, ATurnedScaledNestedRendererIsSeenExactlyWhenItsWorldBoxTouchesTheView) {
    SceneObject& parent = scene().CreateObject("Parent");
    // Uneven scale on the parent above a rotated child skews the box, so this covers bounds that a
    // plain position, rotation and size would not describe.
    parent.transform().SetEulerAngles(Vec3(0.f, 35.f, 0.f));
    parent.transform().SetLocalScale(Vec3(1.f, 2.f, 0.5f));
    box_->SetParent(&parent, false);
    box_->transform().SetLocalEulerAngles(Vec3(20.f, 0.f, 45.f));
    box_->transform().SetLocalScale(Vec3(3.f, 0.5f, 1.f));
    // With the side camera off, IsSeen depends on the eye alone and can be compared with a test
    // against the eye's planes.
    side_->SetEnabled(false);
    const MeshRenderer& r = *box_->GetComponent<MeshRenderer>();
    int seen = 0, unseen = 0;
    // Slide it across the left edge of the view, 10 units ahead.
    for (int i = 0; i <= 80; ++i) {
        // The parent moves from x = -12 at i = 0 to x = -4 at i = 80, in steps of 0.1, fine enough
        // to catch a box that just touches the edge.
        parent.transform().SetPosition(Vec3(-12.f + 0.1f * static_cast<float>(i), 0.f, 10.f));
        StepFrames(1);
        // The expected answer is worked out after the frame, from the same transforms the system
        // has just used.
        const bool expected = TestPlanesAABB(eye_->FrustumPlanes(), r.worldBounds());
        EXPECT_EQ(vis_->IsSeen(r), expected) << i;
        (expected ? seen : unseen)++;
    }
    // Without both counts above zero the sweep could have stayed on one side of the edge, and the
    // comparisons would prove little.
    EXPECT_GT(seen, 0);
    EXPECT_GT(unseen, 0);
}

// "Bare" stands exactly where the box does and has a probe too, so the missing mesh is the one
// thing that can keep it unseen.
TEST_F(RendererVisibilityTest, ARendererWithoutAMeshIsNeverSeen) {
    StepFrames(3);
    EXPECT_EQ(TakeCalls(), Lines({"Box:visible"}));
    EXPECT_FALSE(vis_->IsSeen(*scene().Find("Bare")->GetComponent<MeshRenderer>()));
    EXPECT_EQ(vis_->seenCount(), 1u);
}

// Model parts without anyone listening are not tested at all; a listener added later starts it.
TEST_F(RendererVisibilityTest, OnlyRenderersWithAListenerOnTheirObjectAreTested) {
    test::LoadSceneText(scene(), R"({"objects": [
        {"name": "Part", "position": [0, 0, 10], "components": [{"type": "MeshRenderer", "fields": {"shape": "box"}}]}
    ]})");
    SceneObject& part = *scene().Find("Part");
    StepFrames(2);
    const MeshRenderer& r = *part.GetComponent<MeshRenderer>();
    EXPECT_FALSE(vis_->IsSeen(r)) << "nobody listens";
    // The flag belongs to the registered type, not to an instance: the probe type overrides the
    // visibility calls and has it set, while MeshRenderer does not.
    EXPECT_EQ(TypeRegistry::Ensure<MeshRenderer>().listensToVisibility, false);
    EXPECT_EQ(TypeRegistry::Ensure<VisibilityProbe>().listensToVisibility, true);
    // Drops the "Box:visible" from the first frames, so the final comparison holds the new part's
    // call alone.
    TakeCalls();
    part.AddComponent<VisibilityProbe>();
    StepFrames(1);
    EXPECT_TRUE(vis_->IsSeen(r));
    EXPECT_EQ(TakeCalls(), Lines({"Part:visible"}));
}

// Listeners and renderers coming and going in any order keep the set of tested renderers right.
TEST_F(RendererVisibilityTest, ListenersAndRenderersComingAndGoingInAnyOrderKeepTheTestsRight) {
    test::LoadSceneText(scene(), R"({"objects": [
        {"name": "Late", "position": [0, 0, 10],
         "components": [{"type": "VisibilityProbe"}, {"type": "MeshRenderer", "fields": {"shape": "box"}}]}
    ]})");
    VisibilityProbe* first = box_->GetComponent<VisibilityProbe>();
    VisibilityProbe* second = box_->AddComponent<VisibilityProbe>();
    const MeshRenderer& r = *box_->GetComponent<MeshRenderer>();
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> calls;
        bool seen;
    };
    const Step steps[] = {
        {"a renderer shown after the listener on its object is tested too", [] {},
         {"Box:visible", "Box:visible", "Late:visible"}, true},
        {"one of two listeners disabled", [&] { first->SetEnabled(false); }, {}, true},
        {"the other too: nobody listens", [&] { second->SetEnabled(false); }, {}, false},
        {"one back", [&] { first->SetEnabled(true); }, {"Box:visible"}, true},
        {"the object deactivated", [&] { box_->SetActive(false); }, {}, false},
        {"and activated again", [&] { box_->SetActive(true); }, {"Box:visible"}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        StepFrames(1);
        EXPECT_EQ(TakeCalls(), s.calls);
        EXPECT_EQ(vis_->IsSeen(r), s.seen);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(RendererVisibilityTest, AFailingReceiverIsLoggedAndTheOthersStillHear) {
    // GetComponent returns the existing probe, which is made to throw; the second one is added
    // afterwards with its flag still false.
    box_->GetComponent<VisibilityProbe>()->throws = true;
    box_->AddComponent<VisibilityProbe>();
    StepFrames(1);
    // Both probes write the same object name, so two equal lines mean both were called, and the
    // single logged error means the failure of the first did not stop the second.
    EXPECT_EQ(TakeCalls(), Lines({"Box:visible", "Box:visible"}));
    EXPECT_EQ(Errors("probe failure"), 1) << LogText();
}

TEST_F(RendererVisibilityTest, ATargetTestsItsVisibilityOnlyWhileACameraSeesItsRenderer) {
    TargetObject* t = box_->AddComponent<TargetObject>();
    EXPECT_TRUE(t->isStartCheck()) << "enabled: on";
    // Moved behind the camera before the first frame, so the renderer goes from unseen to unseen.
    // No became-invisible call comes, and the check keeps the state that enabling gave it.
    box_->transform().SetPosition(Vec3(0.f, 0.f, -10.f));
    StepFrames(1);
    EXPECT_TRUE(t->isStartCheck()) << "never seen yet: nothing switched it off";
    // The target has to be seen for one frame first; leaving the view is then a real change and
    // switches the check off.
    box_->transform().SetPosition(Vec3(0.f, 0.f, 10.f));
    StepFrames(1);
    box_->transform().SetPosition(Vec3(0.f, 0.f, -10.f));
    StepFrames(1);
    EXPECT_FALSE(t->isStartCheck()) << "no camera sees it any more";
    box_->transform().SetPosition(Vec3(0.f, 0.f, 10.f));
    StepFrames(1);
    EXPECT_TRUE(t->isStartCheck());
    // The last event wins: disabled while seen stays off until enabled again.
    t->SetEnabled(false);
    EXPECT_FALSE(t->isStartCheck());
    // No frame is stepped here. Enabling turns the check on by itself, although the renderer was
    // in view all along and no new became-visible call can arrive.
    t->SetEnabled(true);
    EXPECT_TRUE(t->isStartCheck());
}

}  // namespace
}  // namespace sq
