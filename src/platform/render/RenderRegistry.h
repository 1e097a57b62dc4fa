#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace sq {

class Camera;
class Environment;
class Light;
class MeshRenderer;
class ParticleBurst;
class PointLight;

/// The scene's shown renderers, cameras, lights, environments and particle bursts, kept up to
/// date by their shown and hidden steps, so that per-frame work over them never walks the whole
/// scene. Lists are in no particular order (the order things were shown, with removals filled
/// from the end); SceneOrder sorts a few of them where the scene order matters. Items marked for
/// destroy stay until their hidden step: callers that must skip them test isShown().
class RenderRegistry : public SceneSystem {
public:
    const std::vector<MeshRenderer*>& renderers() const { return renderers_.items; }
    const std::vector<Camera*>& cameras() const { return cameras_.items; }
    const std::vector<PointLight*>& pointLights() const { return pointLights_.items; }
    const std::vector<Light*>& lights() const { return lights_.items; }
    const std::vector<Environment*>& environments() const { return environments_.items; }
    const std::vector<ParticleBurst*>& bursts() const { return bursts_.items; }

    void Add(MeshRenderer& r) { renderers_.Add(&r); }
    void Remove(MeshRenderer& r) { renderers_.Remove(&r); }
    void Add(Camera& c) { cameras_.Add(&c); }
    void Remove(Camera& c) { cameras_.Remove(&c); }
    void Add(PointLight& l) { pointLights_.Add(&l); }
    void Remove(PointLight& l) { pointLights_.Remove(&l); }
    void Add(Light& l) { lights_.Add(&l); }
    void Remove(Light& l) { lights_.Remove(&l); }
    void Add(Environment& e) { environments_.Add(&e); }
    void Remove(Environment& e) { environments_.Remove(&e); }
    void Add(ParticleBurst& p) { bursts_.Add(&p); }
    void Remove(ParticleBurst& p) { bursts_.Remove(&p); }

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
    List<Light> lights_;
    List<Environment> environments_;
    List<ParticleBurst> bursts_;
};

}  // namespace sq
