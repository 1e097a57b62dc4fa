#include "world/FollowCameraClearance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/core/FieldJson.h"
#include "platform/core/GameTime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace sq {
namespace {

// How far in front of the obstacle the sphere's centre stops, metres: float sweeps converge to
// within a few millimetres, and the camera must end up clear, not touching.
constexpr float kSkin = 0.02f;
// Closer than this to the place it eases to, the camera is put there (metres).
constexpr float kSnap = 0.001f;
// No character's parts reach farther than this from its object's origin (metres): one whose
// origin is farther than the player's nearest point plus this from the lens is not nearer, and
// its parts' bounds need no look.
constexpr float kCharacterReach = 2.5f;

}  // namespace

void FollowCameraClearance::Describe(TypeBuilder<FollowCameraClearance>& t) {
    t.Field("_pivot", &FollowCameraClearance::_pivot)
        .Field("pivotHeight", &FollowCameraClearance::pivotHeight)
        .Field("radius", &FollowCameraClearance::radius)
        .Field("obstructionLayer", &FollowCameraClearance::obstructionLayer)
        .Field("easeOutSeconds", &FollowCameraClearance::easeOutSeconds)
        .Field("_playerModel", &FollowCameraClearance::_playerModel)
        .Field("_characters", &FollowCameraClearance::_characters)
        .Field("fadeSeconds", &FollowCameraClearance::fadeSeconds)
        .Field("fadedAlpha", &FollowCameraClearance::fadedAlpha)
        .Field("fadeMargin", &FollowCameraClearance::fadeMargin)
        .Field("playerFadeFrom", &FollowCameraClearance::playerFadeFrom)
        .Field("playerFadeTo", &FollowCameraClearance::playerFadeTo)
        .Order(kPhaseOrder)
        .Validate([](const FollowCameraClearance& c) -> std::optional<std::string> {
            if (c._pivot.missing()) return "_pivot naming the object the camera follows (the player)";
            if (!(c.radius > 0.f)) return "a radius above 0";
            if (!(c.fadedAlpha >= 0.f && c.fadedAlpha <= 1.f)) return "a fadedAlpha from 0 to 1";
            return std::nullopt;
        });
}

void FollowCameraClearance::OnFirstFrame() {
    rest_ = transform().localPosition();
    if (SceneObject* model = _playerModel.get()) Collect(*model, player_);
    for (const Ref<SceneObject>& ref : _characters) {
        SceneObject* o = ref.get();
        if (!o) continue;
        Character c;
        Collect(*o, c);
        characters_.push_back(std::move(c));
    }
    started_ = true;
}

void FollowCameraClearance::Collect(SceneObject& o, Character& into) {
    into.object = &o;
    for (MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>(true)) {
        into.renderers.emplace_back(r);
        for (const auto& m : r->materials()) {
            if (m) into.materials.push_back(FadedMaterial{m, m->color.a, m->transparent});
        }
    }
}

void FollowCameraClearance::OnLateUpdate() {
    SceneObject* pivot = _pivot.get();
    Transform* parent = transform().parent();
    if (!pivot || !parent || !started_) return;
    const float dt = scene().time().unscaledDeltaTime();

    // Where the camera hangs, and the way there from the head.
    const Vec3 head = pivot->transform().position() + kVecUp * pivotHeight;
    const Vec3 restWorld = parent->TransformPoint(rest_);
    const Vec3 way = restWorld - head;
    const float full = Magnitude(way);
    if (full > 0.f) {
        const Vec3 dir = way / full;
        float clear = full;
        RaycastHit hit;
        if (Physics::SphereCast(head, radius, dir, full, static_cast<uint32_t>(obstructionLayer), hit)) {
            // Just in front of the obstacle, however near the head that is (with the player's
            // back to a tree, at the head itself: never inside the tree).
            clear = std::max(0.f, hit.distance - kSkin);
        }
        clear = std::min(clear, full);
        if (!placed_ || clear < distance_) {
            placed_ = true;
            distance_ = clear;  // in at once: never inside
        } else {
            const float k = easeOutSeconds > 0.f ? 1.f - std::exp(-dt / easeOutSeconds) : 1.f;
            distance_ += (clear - distance_) * k;
            if (clear - distance_ < kSnap) distance_ = clear;
        }
        // The camera's place along the way, in its parent's space (its rotation stays).
        transform().SetPosition(head + dir * distance_);
    }
    Fade(dt);
}

bool FollowCameraClearance::NearestDistance(const std::vector<Ref<MeshRenderer>>& renderers, Vec3 from,
                                            float& distance) {
    bool any = false;
    float best = 0.f;
    for (const Ref<MeshRenderer>& ref : renderers) {
        const MeshRenderer* r = ref.get();
        if (!r || !r->enabled() || !r->gameObject().activeInHierarchy() || !r->mesh) continue;
        const Bounds b = r->worldBounds();
        const Vec3 nearest = glm::clamp(from, b.min(), b.max());
        const float d = Magnitude(nearest - from);
        if (!any || d < best) best = d;
        any = true;
    }
    distance = best;
    return any;
}

void FollowCameraClearance::Fade(float dt) {
    // The player, by how far in the camera has come: at once, as the camera moves.
    if (!player_.renderers.empty() && playerFadeFrom > playerFadeTo) {
        const float whole = Clamp01((distance_ - playerFadeTo) / (playerFadeFrom - playerFadeTo));
        const float opacity = fadedAlpha + (1.f - fadedAlpha) * whole;
        if (opacity != player_.opacity) {
            player_.opacity = opacity;
            Apply(player_);
        }
    }
    if (characters_.empty()) return;
    const Vec3 lens = transform().position();
    float player = 0.f;
    if (!NearestDistance(player_.renderers, lens, player)) {
        const SceneObject* pivot = _pivot.get();
        player = pivot ? Magnitude(pivot->transform().position() + kVecUp * pivotHeight - lens) : 0.f;
    }
    const float step = fadeSeconds > 0.f ? dt / fadeSeconds : 1.f;
    for (Character& c : characters_) {
        const SceneObject* o = c.object.get();
        float d = 0.f;
        const bool near = o && Magnitude(o->transform().position() - lens) < player + kCharacterReach;
        const bool nearer = near && NearestDistance(c.renderers, lens, d) && d < player - fadeMargin;
        const float target = nearer ? fadedAlpha : 1.f;
        const float before = c.opacity;
        if (c.opacity < target) c.opacity = std::min(target, c.opacity + step * (1.f - fadedAlpha));
        if (c.opacity > target) c.opacity = std::max(target, c.opacity - step * (1.f - fadedAlpha));
        if (c.opacity != before) Apply(c);
    }
}

void FollowCameraClearance::Apply(Character& c) {
    // Whole again, each material is as it was authored; faded, it is blended at a share of its
    // own opacity.
    const bool whole = c.opacity >= 1.f;
    for (const FadedMaterial& m : c.materials) {
        m.material->transparent = whole ? m.transparent : true;
        m.material->color.a = whole ? m.alpha : m.alpha * c.opacity;
    }
}

float FollowCameraClearance::OpacityOf(const SceneObject& character) const {
    for (const Character& c : characters_) {
        if (c.object.get() == &character) return c.opacity;
    }
    return 1.f;
}

}  // namespace sq
