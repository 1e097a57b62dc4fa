#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace sq {

class BirdZone;

/// The feeding spot, on an object with a trigger volume tagged "PosPutFood": the player's
/// "Food!" button puts the food out here, which shows the food and brings the zone's birds back
/// quickly from then on.
class PosPutFood : public Component {
public:
    static constexpr const char* kTypeName = "PosPutFood";
    /// Fields "_birdZone", "_isActive", "_list"; operation "ShowFood".
    static void Describe(TypeBuilder<PosPutFood>& t);

    /// Food is out here (the button is not offered again).
    bool _isActive = false;

    /// Tells the zone that food is out, marks the spot and shows every food object in order.
    void ShowFood();

    const std::vector<Ref<SceneObject>>& foodObjects() const { return _list; }

private:
    Ref<BirdZone> _birdZone{"_birdZone"};
    std::vector<Ref<SceneObject>> _list;
};

}  // namespace sq
