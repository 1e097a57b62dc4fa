#include "platform/ui/GraphicTweens.h"

#include <memory>

#include "platform/core/Scene.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenTrack.h"
#include "platform/ui/Graphic.h"

namespace sq::Tweens {
namespace {

// a to b at an eased progress; exactly b at 1, so a finished tween lands on its end value.
template <class T>
T Mix(const T& a, const T& b, float e) {
    return e >= 1.f ? b : a + (b - a) * e;
}

struct ColorTrack final : TweenTrack {
    ColorTrack(Graphic& g, ::sq::Color t) : graphic(&g), to(t), from(g.color) {}
    Ref<Graphic> graphic;
    ::sq::Color to;
    ::sq::Color from;
    void Start() override {
        if (Graphic* g = graphic.get()) from = g->color;
    }
    void Apply(float e) override {
        if (Graphic* g = graphic.get()) g->color = ::sq::Color(Mix(from.ToVec4(), to.ToVec4(), e));
    }
};

struct AlphaTrack final : TweenTrack {
    AlphaTrack(Graphic& g, float t) : graphic(&g), to(t), from(g.color.a) {}
    Ref<Graphic> graphic;
    float to = 0.f;
    float from = 0.f;
    void Start() override {
        if (Graphic* g = graphic.get()) from = g->color.a;
    }
    void Apply(float e) override {
        if (Graphic* g = graphic.get()) g->color.a = Mix(from, to, e);
    }
};

Tween Make(Graphic& graphic, float duration, std::unique_ptr<TweenTrack> track) {
    std::shared_ptr<TweenCore> core =
        graphic.scene().GetOrAddSystem<TweenSystem>().Add(duration, graphic.gameObject(), &graphic);
    core->SetTrack(std::move(track));
    return Tween(core);
}

}  // namespace

Tween Color(Graphic& graphic, ::sq::Color to, float duration) {
    return Make(graphic, duration, std::make_unique<ColorTrack>(graphic, to));
}

Tween Alpha(Graphic& graphic, float to, float duration) {
    return Make(graphic, duration, std::make_unique<AlphaTrack>(graphic, to));
}

}  // namespace sq::Tweens
