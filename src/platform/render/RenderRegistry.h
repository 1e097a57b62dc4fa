#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace sq {

class Camera;
class MeshRenderer;
class PointLight;

/// The scene's shown renderers and cameras, kept up to date by their shown and hidden steps, so
/// that per-frame work over them never walks the whole scene. Lists are in no particular order
/// (the order things were shown, with removals filled from the end).
class RenderRegistry : public SceneSystem {
public:
    const std::vector<MeshRenderer*>& renderers() const { return renderers_.items; }
    const std::vector<Camera*>& cameras() const { return cameras_.items; }
    const std::vector<PointLight*>& pointLights() const { return pointLights_.items; }

    void Add(MeshRenderer& r) { renderers_.Add(&r); }
    void Remove(MeshRenderer& r) { renderers_.Remove(&r); }
    void Add(Camera& c) { cameras_.Add(&c); }
    void Remove(Camera& c) { cameras_.Remove(&c); }
    void Add(PointLight& l) { pointLights_.Add(&l); }
    void Remove(PointLight& l) { pointLights_.Remove(&l); }

private:
    template <class T>
    struct List {
        std::vector<T*> items;
        std::unordered_map<const T*, size_t> index;
        void Add(T* t) {
            if (index.count(t)) return;
            index.emplace(t, items.size());
            items.push_back(t);
        }
        void Remove(T* t) {
            auto it = index.find(t);
            if (it == index.end()) return;
            const size_t i = it->second;
            index.erase(it);
            if (i + 1 != items.size()) {
                items[i] = items.back();
                index[items[i]] = i;
            }
            items.pop_back();
        }
    };
    List<MeshRenderer> renderers_;
    List<Camera> cameras_;
    List<PointLight> pointLights_;
};

}  // namespace sq
