#pragma once
#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderParams.h"

namespace sq {

// Decides, frame by frame, which shadow casters go into a kept depth map and which are drawn
// afresh each frame. A caster that has stood still for kStillFrames frames (same mesh, same
// matrix, same sidedness) joins the kept map the next time it is redrawn; the rest (walking
// characters, flying birds) are drawn over a copy of the kept map. The kept map is redrawn when
// the light's view changes, when one of its casters moves or goes away, or when a moving caster
// has come to rest. Knows nothing of GL: it only plans.
class ShadowCasterCache {
public:
    // Frames a caster must keep still before it is drawn into the kept map.
    static constexpr int kStillFrames = 8;

    // One caster of this frame: its draw item and who it belongs to (its renderer), which with
    // the mesh tells the same caster apart from one frame to the next.
    struct Caster {
        const void* owner = nullptr;
        DrawItem item;
    };
    struct Plan {
        bool redrawKept = false;     // clear the kept map and draw `kept` into it
        std::vector<size_t> kept;    // indices of the casters in the kept map (set on a redraw)
        std::vector<size_t> moving;  // indices of the casters drawn over it this frame
    };

    // The plan for this frame's casters seen through `lightViewProj`.
    Plan Next(const glm::mat4& lightViewProj, std::span<const Caster> casters);
    // The kept map's content is gone (a new map, a lost context): the next plan redraws it.
    void Forget();

private:
    struct Key {
        const void* owner = nullptr;
        const GpuMesh* mesh = nullptr;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        glm::mat4 model{1.0f};
        bool doubleSided = false;
        bool transparent = false;
        int stillFrames = 0;
        bool kept = false;
    };

    std::unordered_map<Key, Entry, KeyHash> entries_;  // last frame's casters
    bool haveKept_ = false;
    glm::mat4 keptView_{1.0f};
    size_t keptCount_ = 0;
};

}  // namespace sq
