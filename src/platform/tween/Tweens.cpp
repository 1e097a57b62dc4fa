#include "platform/tween/Tweens.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenSystem.h"

namespace sq::Tweens {
namespace {

// How far ahead on the path a look-along tween aims, as a share of the path's length: enough to
// smooth over the corners between samples, little enough to turn with the curve.
constexpr float kLookAheadShare = 0.01f;

// a to b at an eased progress; exactly b at 1, so a finished tween lands on its end value.
template <class T>
T Mix(const T& a, const T& b, float e) {
    // Halfway from 2 to 10 gives 2 + 8 * 0.5 = 6. At 1 the sum could round to a value just beside
    // b, so b itself is returned.
    return e >= 1.f ? b : a + (b - a) * e;
}

Quat MixRotation(Quat a, Quat b, float e) {
    // Both ends bypass Slerp and its rounding. The start matters as well as the end: a tween with
    // two yoyo loops finishes at progress 0 and must land on the rotation it began with.
    if (e >= 1.f) return b;
    if (e <= 0.f) return a;
    return Slerp(a, b, e);
}

// A tween of one target, moved by its track.
template <class Track>
Tween Make(SceneObject& object, Component* component, float duration, Track track) {
    std::shared_ptr<TweenCore> core = object.scene().GetOrAddSystem<TweenSystem>().Add(duration, object, component);
    core->SetTrack(std::make_unique<Track>(std::move(track)));
    return Tween(core);
}

struct ScaleTrack final : TweenTrack {
    ScaleTrack(SceneObject* o, Vec3 t, Vec3 f) : object(o), to(t), from(f) {}
    Ref<SceneObject> object;
    Vec3 to{1.f};
    Vec3 from{1.f};
    void Start() override {
        if (SceneObject* o = object.get()) from = o->transform().localScale();
    }
    void Apply(float e) override {
        if (SceneObject* o = object.get()) o->transform().SetLocalScale(Mix(from, to, e));
    }
};

struct MoveLocalTrack final : TweenTrack {
    MoveLocalTrack(SceneObject* o, Vec3 t, Vec3 f) : object(o), to(t), from(f) {}
    Ref<SceneObject> object;
    Vec3 to{0.f};
    Vec3 from{0.f};
    void Start() override {
        if (SceneObject* o = object.get()) from = o->transform().localPosition();
    }
    void Apply(float e) override {
        if (SceneObject* o = object.get()) o->transform().SetLocalPosition(Mix(from, to, e));
    }
};

struct RotateTrack final : TweenTrack {
    RotateTrack(SceneObject* o, Quat t, bool w, Quat f) : object(o), to(t), world(w), from(f) {}
    Ref<SceneObject> object;
    Quat to = kQuatIdentity;
    bool world = false;
    Quat from = kQuatIdentity;
    void Start() override {
        SceneObject* o = object.get();
        if (!o) return;
        from = world ? o->transform().rotation() : o->transform().localRotation();
    }
    void Apply(float e) override {
        SceneObject* o = object.get();
        if (!o) return;
        const Quat q = MixRotation(from, to, e);
        if (world) {
            o->transform().SetRotation(q);
        } else {
            o->transform().SetLocalRotation(q);
        }
    }
};

struct PathTrack final : TweenTrack {
    PathTrack(SceneObject* o, std::vector<Vec3> p, PathOptions opts) : options(opts), object(o), points(std::move(p)) {}
    // What every step reads first: the options, the sampled path, the object.
    PathOptions options;
    std::optional<CatmullRomPath> path;
    Ref<SceneObject> object;
    std::vector<Vec3> points;
    void Start() override {
        SceneObject* o = object.get();
        if (!o) return;
        std::vector<Vec3> all;
        all.reserve(points.size() + 1);
        all.push_back(o->transform().localPosition());
        all.insert(all.end(), points.begin(), points.end());
        path.emplace(std::move(all), options.samplesPerSegment);
    }
    void Prefetch() const override {
        if (path) path->Prefetch();
    }
    void Apply(float e) override {
        SceneObject* o = object.get();
        if (!o || !path) return;
        const float distance = e >= 1.f ? path->length() : e * path->length();
        o->transform().SetLocalPosition(path->PointAt(distance));
        if (options.lookAlongPath) {
            const Vec3 dir = path->DirectionAt(distance, kLookAheadShare * path->length());
            Transform& t = o->transform();
            t.SetLocalRotation(FaceDirection(t.localRotation(), dir));
        }
    }
};

struct ValueTrack final : TweenTrack {
    ValueTrack(float f, float t, Callback<float> s) : from(f), to(t), setter(std::move(s)) {}
    float from = 0.f;
    float to = 0.f;
    Callback<float> setter;
    void Apply(float e) override { setter(Mix(from, to, e)); }
};

}  // namespace

Tween Scale(SceneObject& object, Vec3 to, float duration) {
    return Make(object, nullptr, duration,
                ScaleTrack(&object, to, object.transform().localScale()));
}

Tween Rotate(SceneObject& object, Vec3 eulerTo, float duration) {
    // The angles become a quaternion, which keeps no count of turns: from no rotation, 270 degrees
    // about one axis plays as 90 the other way, and 360 shows no turn at all.
    return Rotate(object, FromEuler(eulerTo), duration);
}

Tween Rotate(SceneObject& object, Quat to, float duration) {
    return Make(object, nullptr, duration,
                RotateTrack(&object, to, false, object.transform().localRotation()));
}

Tween RotateWorld(SceneObject& object, Vec3 eulerTo, float duration) {
    return RotateWorld(object, FromEuler(eulerTo), duration);
}

Tween RotateWorld(SceneObject& object, Quat to, float duration) {
    return Make(object, nullptr, duration,
                RotateTrack(&object, to, true, object.transform().rotation()));
}

Tween MoveLocal(SceneObject& object, Vec3 to, float duration) {
    return Make(object, nullptr, duration,
                MoveLocalTrack(&object, to, object.transform().localPosition()));
}

Tween LocalPath(SceneObject& object, std::vector<Vec3> points, float duration,
                PathOptions options) {
    if (points.empty()) {
        Log::Warning("path tween on '{}' has no points: it holds the object where it is",
                     object.Path());
    }
    if (options.samplesPerSegment < 1) {
        Log::Warning("path tween on '{}' asked for {} samples per segment; using 1", object.Path(),
                     options.samplesPerSegment);
        options.samplesPerSegment = 1;
    }
    return Make(object, nullptr, duration,
                PathTrack(&object, std::move(points), options));
}

Tween Value(Component& owner, float from, float to, float duration, Callback<float> setter) {
    return Make(owner.gameObject(), &owner, duration, ValueTrack(from, to, std::move(setter)));
}

TweenSequence Sequence(Scene& scene) {
    // Starts with zero length and no target, so Kill() and IsTweening() on an object never match
    // it. It cannot advance in the frame it is made, which leaves time to fill it; left empty, it
    // completes on its first advance. An interval of 0.5 followed by a callback puts that callback
    // at 0.5 seconds.
    std::shared_ptr<TweenCore> core = scene.GetOrAddSystem<TweenSystem>().Add(0.f);
    return TweenSequence(core);
}

TweenSequence Sequence() {
    Scene* scene = Scene::Current();
    if (!scene) {
        Log::Error("Tweens::Sequence() needs a current scene; pass the scene or make one current");
        return TweenSequence();
    }
    return Sequence(*scene);
}

int Kill(SceneObject& target, bool complete) {
    // Looks the system up without adding one: a scene that never had a tween has nothing to stop,
    // and the count is 0.
    TweenSystem* s = target.scene().GetSystem<TweenSystem>();
    return s ? s->Kill(target, complete) : 0;
}

bool IsTweening(const SceneObject& target) {
    const TweenSystem* s = target.scene().GetSystem<TweenSystem>();
    return s && s->IsTweening(target);
}

}  // namespace sq::Tweens
