#include "support/SceneFixture.h"

#include "platform/anim/AnimationController.h"
#include "platform/core/Random.h"
#include "platform/render/ModelCache.h"

namespace sq::test {

void SceneFixture::ResetSharedState() {
    Random::Seed(kRandomSeed);
    // Both caches are keyed by asset path alone: a file one test wrote must not stand in for
    // another test's file of the same name.
    ModelCache::Clear();
    AnimationController::ClearCache();
}

}  // namespace sq::test
