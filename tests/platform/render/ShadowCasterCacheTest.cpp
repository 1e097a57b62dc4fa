#include "platform/render/ShadowCasterCache.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace sq {
namespace {

// Stand-ins: the planner only compares addresses.
const int kOwners[3] = {};
const GpuMesh* MeshNo(int i) { return reinterpret_cast<const GpuMesh*>(&kOwners[i]); }

ShadowCasterCache::Caster At(int who, float x) {
    ShadowCasterCache::Caster c;
    c.owner = &kOwners[who];
    c.item.mesh = MeshNo(who);
    c.item.model = glm::translate(glm::mat4(1.f), glm::vec3(x, 0.f, 0.f));
    return c;
}

const glm::mat4 kLight(1.f);
const glm::mat4 kOtherLight = glm::translate(glm::mat4(1.f), glm::vec3(2.5f, 0.f, 0.f));

// Steps the planner through `frames` frames of the same casters; returns the last plan.
ShadowCasterCache::Plan Frames(ShadowCasterCache& cache, const std::vector<ShadowCasterCache::Caster>& casters,
                            int frames, const glm::mat4& light = kLight) {
    ShadowCasterCache::Plan plan;
    for (int i = 0; i < frames; ++i) plan = cache.Next(light, casters);
    return plan;
}

TEST(ShadowCasterCache, CastersThatKeepStillAreKeptAndTheKeptMapIsNotRedrawn) {
    ShadowCasterCache cache;
    const std::vector casters{At(0, 0.f), At(1, 5.f)};
    ShadowCasterCache::Plan first = cache.Next(kLight, casters);
    EXPECT_TRUE(first.redrawKept);
    EXPECT_TRUE(first.kept.empty()) << "nothing has stood still yet";
    EXPECT_EQ(first.moving, (std::vector<size_t>{0, 1}));
    // Still for the whole wait: they join the kept map in one redraw...
    const ShadowCasterCache::Plan joined = Frames(cache, casters, ShadowCasterCache::kStillFrames);
    EXPECT_TRUE(joined.redrawKept);
    EXPECT_EQ(joined.kept, (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(joined.moving.empty());
    // ...which then serves as it is.
    const ShadowCasterCache::Plan after = Frames(cache, casters, 5);
    EXPECT_FALSE(after.redrawKept);
    EXPECT_TRUE(after.moving.empty());
}

// What makes the kept map stale, and what does not.
TEST(ShadowCasterCache, TheKeptMapIsRedrawnOnlyWhenItWouldShowSomethingWrong) {
    struct Case {
        const char* what;
        std::vector<ShadowCasterCache::Caster> next;
        glm::mat4 light;
        bool redraw;
        std::vector<size_t> kept;    // when redrawn
        std::vector<size_t> moving;
    };
    const Case cases[] = {
        {"nothing changes", {At(0, 0.f), At(1, 5.f)}, kLight, false, {}, {}},
        {"a kept caster moves", {At(0, 0.5f), At(1, 5.f)}, kLight, true, {1}, {0}},
        {"a kept caster is gone", {At(1, 5.f)}, kLight, true, {0}, {}},
        {"the light's view moves", {At(0, 0.f), At(1, 5.f)}, kOtherLight, true, {0, 1}, {}},
        {"a new caster comes (it moves over the kept map)", {At(0, 0.f), At(1, 5.f), At(2, 9.f)}, kLight, false, {},
         {2}},
        {"the order changes", {At(1, 5.f), At(0, 0.f)}, kLight, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShadowCasterCache cache;
        Frames(cache, {At(0, 0.f), At(1, 5.f)}, ShadowCasterCache::kStillFrames + 2);
        const ShadowCasterCache::Plan plan = cache.Next(c.light, c.next);
        EXPECT_EQ(plan.redrawKept, c.redraw);
        if (c.redraw) {
            EXPECT_EQ(plan.kept, c.kept);
        }
        EXPECT_EQ(plan.moving, c.moving);
    }
}

TEST(ShadowCasterCache, AMovingCasterIsKeptOnlyOnceItHasComeToRest) {
    ShadowCasterCache cache;
    Frames(cache, {At(0, 0.f), At(1, 5.f)}, ShadowCasterCache::kStillFrames + 2);
    // Caster 1 walks: drawn each frame over the kept map, which keeps caster 0 without a redraw.
    for (int i = 1; i <= 20; ++i) {
        const std::vector walk{At(0, 0.f), At(1, 5.f + 0.1f * static_cast<float>(i))};
        const ShadowCasterCache::Plan plan = cache.Next(kLight, walk);
        EXPECT_EQ(plan.moving, (std::vector<size_t>{1}));
        if (i > 1) {
            EXPECT_FALSE(plan.redrawKept) << "frame " << i;
        }
    }
    // Then it stops: still moving for the wait, then kept.
    const std::vector rest{At(0, 0.f), At(1, 8.f)};
    const ShadowCasterCache::Plan waiting = Frames(cache, rest, ShadowCasterCache::kStillFrames);
    EXPECT_FALSE(waiting.redrawKept);
    EXPECT_EQ(waiting.moving, (std::vector<size_t>{1}));
    const ShadowCasterCache::Plan kept = cache.Next(kLight, rest);
    EXPECT_TRUE(kept.redrawKept);
    EXPECT_EQ(kept.kept, (std::vector<size_t>{0, 1}));
}

TEST(ShadowCasterCache, ForgettingTheKeptMapRedrawsIt) {
    ShadowCasterCache cache;
    const std::vector casters{At(0, 0.f)};
    Frames(cache, casters, ShadowCasterCache::kStillFrames + 2);
    cache.Forget();
    const ShadowCasterCache::Plan plan = cache.Next(kLight, casters);
    EXPECT_TRUE(plan.redrawKept);
    EXPECT_EQ(plan.kept, (std::vector<size_t>{0})) << "still casters stay still across a lost map";
}

}  // namespace
}  // namespace sq
