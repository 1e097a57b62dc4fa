#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace sq {

/// Puts a few components (what a registry of shown cameras, lights or canvases holds) into scene
/// order: the order a depth-first walk over the hierarchy meets them, the order of the components
/// on one object after that. Registries keep their items in the order they were shown; where the
/// scene order decides (the first light, cameras of equal depth), this gives it without walking
/// the scene.
class SceneOrder {
public:
    template <class T>
    static void Sort(std::vector<T*>& items) {
        if (items.size() < 2) return;
        std::vector<std::pair<std::vector<uint32_t>, T*>> keyed;
        keyed.reserve(items.size());
        for (T* t : items) keyed.emplace_back(Key(*t), t);
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < items.size(); ++i) items[i] = keyed[i].second;
    }
    /// The first of the items in scene order, or null.
    template <class T>
    static T* First(const std::vector<T*>& items) {
        if (items.size() < 2) return items.empty() ? nullptr : items.front();
        std::vector<T*> sorted = items;
        Sort(sorted);
        return sorted.front();
    }

private:
    /// Position in the scene: each object's place among its siblings from the root down (plus
    /// one, so that an object's own components, marked by the 0, come before its children), then
    /// the component's place on its object.
    static std::vector<uint32_t> Key(const Component& c);
};

}  // namespace sq
