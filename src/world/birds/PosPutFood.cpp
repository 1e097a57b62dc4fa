#include "world/birds/PosPutFood.h"

#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/SceneObject.h"
#include "world/birds/BirdZone.h"

namespace sq {

void PosPutFood::Describe(TypeBuilder<PosPutFood>& t) {
    t.Field("_birdZone", &PosPutFood::_birdZone)
        .Field("_isActive", &PosPutFood::_isActive)
        .Field("_list", &PosPutFood::_list)
        .Operation("ShowFood", &PosPutFood::ShowFood)
        .Validate([](const PosPutFood& p) -> std::optional<std::string> {
            if (p._birdZone.missing()) return "_birdZone: the BirdZone whose birds come for the food";
            for (size_t i = 0; i < p._list.size(); ++i) {
                if (p._list[i].missing()) return "_list[" + std::to_string(i) + "]: a food object, not null";
            }
            return std::nullopt;
        });
}

void PosPutFood::ShowFood() {
    // A zone or food piece destroyed during play is passed over: the rest of the food still goes out.
    if (BirdZone* zone = _birdZone.get()) zone->SetBirdFood(true);
    _isActive = true;
    for (const Ref<SceneObject>& food : _list) {
        if (SceneObject* o = food.get()) o->SetActive(true);
    }
}

}  // namespace sq
