#include "platform/core/SceneOrder.h"

#include "platform/core/Scene.h"

namespace sq {
namespace {

uint32_t IndexIn(const std::vector<SceneObject*>& list, const SceneObject* o) {
    const auto it = std::find(list.begin(), list.end(), o);
    return static_cast<uint32_t>(it - list.begin());
}

}  // namespace

std::vector<uint32_t> SceneOrder::Key(const Component& c) {
    std::vector<uint32_t> key;
    const SceneObject& owner = c.gameObject();
    for (const SceneObject* o = &owner; o; o = o->parent()) {
        const std::vector<SceneObject*>& siblings = o->parent() ? o->parent()->children() : o->scene().roots();
        key.push_back(IndexIn(siblings, o) + 1);
    }
    std::reverse(key.begin(), key.end());
    key.push_back(0);
    const auto& comps = owner.components();
    uint32_t index = 0;
    while (index < comps.size() && comps[index].get() != &c) ++index;
    key.push_back(index);
    return key;
}

}  // namespace sq
