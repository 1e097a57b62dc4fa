#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"

namespace sq {

class Material;
class MeshRenderer;

/// On the camera that follows the player: keeps it out of whatever stands between it and the
/// player. Every frame after all updates a sphere is swept from the player's head to the place
/// where the camera hangs (its local position at the first frame); when something solid on the
/// obstruction layers is in the way, the camera comes in at once to just in front of it, and
/// eases back out to its place once the way is clear. Characters that come closer to the lens
/// than the player fade out, and fade in again when they are no longer nearer.
class FollowCameraClearance : public Component {
public:
    static constexpr const char* kTypeName = "FollowCameraClearance";
    static void Describe(TypeBuilder<FollowCameraClearance>& t);

    /// After the player has moved and turned, before anything reads the camera this frame (the
    /// targets' visibility, the dialog anchors).
    static constexpr int kPhaseOrder = -300;

    /// What the camera follows (the player's object).
    Ref<SceneObject> _pivot{"_pivot"};
    /// The sweep starts this high above the pivot (the player's head), metres.
    float pivotHeight = 1.45f;
    /// Radius of the swept sphere: more than the near plane's corners, metres.
    float radius = 0.25f;
    /// Layers whose solid colliders the camera keeps out of.
    int32_t obstructionLayer = -1;
    /// Time constant of the way back out, real seconds (about two thirds of the way per constant).
    float easeOutSeconds = 0.3f;
    /// The player's model, whose nearest point to the lens says how near the player is (the head
    /// point when unset).
    Ref<SceneObject> _playerModel;
    /// Characters that fade out while nearer to the lens than the player.
    std::vector<Ref<SceneObject>> _characters;
    /// A fade out or in takes this long, real seconds.
    float fadeSeconds = 0.25f;
    /// Opacity of a faded character.
    float fadedAlpha = 0.f;
    /// A character counts as nearer once it is this much nearer than the player, metres (so one
    /// standing beside the player does not flicker).
    float fadeMargin = 0.3f;
    /// The player's model fades too while the camera is pulled in this close to the head (its
    /// back and hair would fill the screen), metres: whole from `playerFadeFrom` in, gone at
    /// `playerFadeTo`.
    float playerFadeFrom = 1.4f;
    float playerFadeTo = 1.0f;

    /// The camera's distance from the head now.
    float distance() const { return distance_; }
    /// Where the camera hangs when nothing is in the way (its local position at the first frame).
    Vec3 restPosition() const { return rest_; }
    /// A character's opacity now (1 when it is not one of `_characters`).
    float OpacityOf(const SceneObject& character) const;
    /// The player's model's opacity now.
    float playerOpacity() const { return player_.opacity; }

    void OnFirstFrame() override;
    void OnLateUpdate() override;

private:
    struct FadedMaterial {
        std::shared_ptr<Material> material;
        float alpha;       // as authored
        bool transparent;  // as authored
    };
    struct Character {
        Ref<SceneObject> object;
        std::vector<Ref<MeshRenderer>> renderers;
        std::vector<FadedMaterial> materials;
        float opacity = 1.f;
    };

    void Fade(float dt);
    static void Collect(SceneObject& o, Character& into);
    static void Apply(Character& c);
    static bool NearestDistance(const std::vector<Ref<MeshRenderer>>& renderers, Vec3 from, float& distance);

    Vec3 rest_{0.f};  // local position where the camera hangs
    float distance_ = 0.f;
    bool placed_ = false;  // distance_ holds a place along the way
    bool started_ = false;
    std::vector<Character> characters_;
    Character player_;
};

}  // namespace sq
