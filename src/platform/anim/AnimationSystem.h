#pragma once
#include <vector>

#include "platform/core/Ref.h"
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

    /// Starts advancing an Animator each frame (its creation step calls this).
    void Add(Animator& animator);

    /// Advances the shown Animators by the frame's game step.
    void OnAnimation(Scene& scene) override;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace sq
