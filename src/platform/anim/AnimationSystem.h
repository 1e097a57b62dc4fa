#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace sq {

class Animator;
class AssetRoot;

/// The frame's animation phase: advances every shown Animator by the game step, in the order
/// they were created. Nothing advances at time scale 0. Animators created during the phase (by a
/// clip event) first advance in the next frame.
class AnimationSystem : public SceneSystem {
public:
    /// The content folder Animators load their controller files from (the app sets it before
    /// loading a scene; null forgets it). Not owned: it must outlive the scenes that use it.
    static void SetAssetRoot(const AssetRoot* root);
    static const AssetRoot* assetRoot();

    /// Gives an Animator its place in the creation order (its creation step calls this).
    void Add(Animator& animator);
    /// Starts advancing an Animator each frame (its shown step calls this).
    void Show(Animator& animator);
    /// Stops advancing it (its hidden step calls this; so does its destruction).
    void Hide(Animator& animator);

    /// Advances the shown Animators by the frame's game step.
    void OnAnimation(Scene& scene) override;

private:
    struct Entry {
        uint64_t order = 0;  // creation order
        Animator* animator = nullptr;
    };
    size_t Find(uint64_t order) const;

    // The shown Animators, by creation order. Kept by the shown and hidden steps: a hidden step
    // always comes before an Animator is destroyed, so the pointers here are alive.
    std::vector<Entry> shown_;
    uint64_t nextOrder_ = 1;
    uint64_t changes_ = 0;  // bumped by every change of shown_, to notice one made by a clip event
};

}  // namespace sq
