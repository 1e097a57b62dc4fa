#include "world/birds/BirdZone.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "world/birds/Bird.h"
#include "world/birds/GridZone.h"

namespace sq {
namespace {

constexpr const char* kPlayerTag = "Player";
constexpr const char* kCallBird = "CallBird";
constexpr const char* kAllBirlFly = "AllBirlFly";

}  // namespace

void BirdZone::Describe(TypeBuilder<BirdZone>& t) {
    t.Field("_birds", &BirdZone::_birds)
        .Field("_birdFood", &BirdZone::_birdFood)
        .Field("_timeBackWithFood", &BirdZone::_timeBackWithFood)
        .Field("_timeBackNotFood", &BirdZone::_timeBackNotFood)
        .Field("_heightFly", &BirdZone::_heightFly)
        .Field("_gridZone", &BirdZone::_gridZone)
        .Field("_birdsCountCurrent", &BirdZone::_birdsCountCurrent)
        .Operation(kCallBird, &BirdZone::CallBird)
        .Operation(kAllBirlFly, &BirdZone::AllBirlFly)
        .Validate([](const BirdZone& z) -> std::optional<std::string> {
            if (z._gridZone.missing()) return "_gridZone: the GridZone the birds land on";
            for (size_t i = 0; i < z._birds.size(); ++i) {
                if (z._birds[i].missing()) return "_birds[" + std::to_string(i) + "]: a Bird, not null";
            }
            // Only negative counts are refused: one at or past the flock size just means that no
            // bird is left to call.
            if (z._birdsCountCurrent < 0) return "_birdsCountCurrent of 0 or more (the next bird to call back)";
            return std::nullopt;
        });
}

void BirdZone::OnFirstFrame() {
    if (_birds.empty()) {
        Log::Info("bird list null");
        return;
    }
    GridZone& grid = *_gridZone;
    const size_t cells = grid.CellCount();
    if (_birds.size() > cells) {
        Log::Warning("{}: {} birds on {} grid cells; birds share cells (bird i takes cell i modulo {})",
                     DebugName(), _birds.size(), cells, cells);
    }
    // Shuffled once before the loop, not inside it: the order must hold still for birds to get
    // different cells.
    grid.SwapPos();
    for (size_t i = 0; i < _birds.size(); ++i) {
        if (Bird* bird = _birds[i].get()) bird->StartPos(grid.GetRandomPos(static_cast<int>(i)));
    }
}

// Both trigger handlers prune before testing for emptiness, as a stale entry would keep the zone
// occupied and block the next flight up or call back.
size_t BirdZone::PruneInside() {
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [](const Ref<Component>& c) { return !c.get() || !c->isShown(); }),
                  inside_.end());
    return inside_.size();
}

void BirdZone::OnHidden() { inside_.clear(); }

void BirdZone::OnTriggerEnter(Component& other) {
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    const bool wasEmpty = PruneInside() == 0;
    if (std::find(inside_.begin(), inside_.end(), &other) == inside_.end()) inside_.emplace_back(&other);
    if (!wasEmpty) return;  // another of the player's colliders is already in
    // Stops a call-back series still under way, which would otherwise bring birds down again after
    // the flock has been sent up.
    CancelScheduled(kCallBird);
    // Not from inside the physics step: the flight starts in the scheduled-call phase.
    Schedule(kAllBirlFly, 0.f);
}

void BirdZone::OnTriggerExit(Component& other) {
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    inside_.erase(std::remove(inside_.begin(), inside_.end(), &other), inside_.end());
    if (PruneInside() > 0) return;  // the player is still partly inside
    _gridZone->SwapPos();
    // The food flag is read once per exit, so the interval holds for the whole series. With the
    // defaults the third bird is called after about 3 s with food and 15 s without.
    float t = _birdFood ? _timeBackWithFood : _timeBackNotFood;
    // Written as a negation so that NaN is caught too; t <= 0.f would let it through.
    if (!(t > 0.f)) {
        if (FirstReport("return interval")) {
            Log::Warning("{}: a return interval of {} s; birds come back one per frame (set _timeBackWithFood "
                         "and _timeBackNotFood above 0)",
                         DebugName(), t);
        }
        // A repeating call runs at most once a frame, and CallBird ends itself after the last bird.
        t = 0.f;
    }
    // An exit without an entry since the last one restarts the calls instead of adding a second
    // series of them.
    CancelScheduled(kCallBird);
    ScheduleRepeating(kCallBird, t, t);
}

void BirdZone::CallBird() {
    const int32_t i = _birdsCountCurrent;
    if (i < 0 || static_cast<size_t>(i) >= _birds.size()) {
        // Every bird is back already (or there are none): nothing left to call.
        CancelScheduled(kCallBird);
        return;
    }
    const Vec3 target = _gridZone->GetRandomPos(i);
    // A destroyed bird is passed over but still uses up its turn, so the series moves on to the
    // next index.
    if (Bird* bird = _birds[static_cast<size_t>(i)].get()) bird->SwichStateDown(target);
    _birdsCountCurrent = i + 1;
    if (static_cast<size_t>(_birdsCountCurrent) == _birds.size()) CancelScheduled(kCallBird);
}

void BirdZone::AllBirlFly() {
    _birdsCountCurrent = 0;
    GridZone& grid = *_gridZone;
    grid.SwapPos();
    // Cells lie at height 0 when made by the grid, so with the default height a cell at (4, 0, 2)
    // gives a hover point of (4, 10, 2).
    const Vec3 up(0.f, _heightFly, 0.f);
    for (size_t i = 0; i < _birds.size(); ++i) {
        if (Bird* bird = _birds[i].get()) bird->SwichStateFly(grid.GetRandomPos(static_cast<int>(i)) + up);
    }
}

}  // namespace sq
