#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class Bird;
class GridZone;

/// A flock's zone, on an object with a trigger volume: scatters the birds over the grid at the
/// start, sends them all up when the player walks in, and calls them back down one at a time
/// when the player walks out (quickly once food is out, slowly otherwise).
class BirdZone : public Component {
public:
    static constexpr const char* kTypeName = "BirdZone";
    /// Fields as below; operations "CallBird" and "AllBirlFly" (scheduled by name).
    static void Describe(TypeBuilder<BirdZone>& t);

    /// Food has been put out: the next walk-out calls the birds back at the short interval.
    void SetBirdFood(bool value) { _birdFood = value; }
    bool birdFood() const { return _birdFood; }
    /// Birds called back since the last flight up (also the next bird's index).
    int32_t birdsCountCurrent() const { return _birdsCountCurrent; }
    const std::vector<Ref<Bird>>& birds() const { return _birds; }

    void OnFirstFrame() override;
    void OnTriggerEnter(Component& other) override;
    void OnTriggerExit(Component& other) override;
    /// While hidden the zone hears no exits: it starts over with nobody inside.
    void OnHidden() override;

private:
    void CallBird();
    void AllBirlFly();
    // Forgets colliders that can no longer leave (gone or hidden); returns how many are left.
    size_t PruneInside();

    std::vector<Ref<Bird>> _birds;
    bool _birdFood = false;
    float _timeBackWithFood = 1.f;
    float _timeBackNotFood = 5.f;
    float _heightFly = 10.f;
    Ref<GridZone> _gridZone{"_gridZone"};
    int32_t _birdsCountCurrent = 0;
    // The player's colliders inside the volume: a player with two of them (its body and an
    // interaction trigger) is inside until the last one has left.
    std::vector<Ref<Component>> inside_;
};

}  // namespace sq
