#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/FieldJson.h"
#include "platform/core/GameTime.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneOrder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer3D.h"

namespace sq {
namespace {

// A burst larger than this is a scene mistake (and would stall the frame): count is capped.
constexpr int32_t kMaxParticlesPerBurst = 10000;

// Position of a life share among evenly spread keys: index of the key before it and the share
// of the way to the next one.
void KeyAt(size_t keys, float lifeShare, size_t& index, float& t) {
    // Needs at least two keys, as keys - 2 would wrap around below that; ColorAt and SizeAt answer
    // for zero or one key themselves. With 3 keys, a share of 0.75 gives x = 1.5, so index 1 and t
    // 0.5. A share of 1 gives x = 2, held at index 1 with t 1, so index + 1 stays in range.
    const float x = Clamp01(lifeShare) * static_cast<float>(keys - 1);
    index = std::min(static_cast<size_t>(x), keys - 2);
    t = x - static_cast<float>(index);
}

}  // namespace

void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& t) {
    t.Field("count", &ParticleBurst::count)
        .Field("lifetime", &ParticleBurst::lifetime)
        .Field("lifetimeVariation", &ParticleBurst::lifetimeVariation)
        .Field("speed", &ParticleBurst::speed)
        .Field("speedVariation", &ParticleBurst::speedVariation)
        .Field("spread", &ParticleBurst::spread)
        .Field("gravity", &ParticleBurst::gravity)
        .Field("colorOverLife", &ParticleBurst::colorOverLife)
        .Field("sizeOverLife", &ParticleBurst::sizeOverLife)
        .Field("additive", &ParticleBurst::additive)
        .Field("isPlaying", &ParticleBurst::isPlaying_)
        .Operation("Play", &ParticleBurst::Play)
        .Operation("Stop", &ParticleBurst::Stop)
        .Validate([](const ParticleBurst& p) -> std::optional<std::string> {
            // The returned text says what was expected; nullopt means the values are accepted.
            if (p.count < 0 || p.count > kMaxParticlesPerBurst) {
                return "a count between 0 and " + std::to_string(kMaxParticlesPerBurst);
            }
            // Written as a negated comparison so that NaN is refused too.
            if (!(p.lifetime > 0.f)) return "a lifetime above 0 seconds";
            return std::nullopt;
        });
}

// A flag set by the scene has no particles behind it yet, so the burst is launched here.
void ParticleBurst::OnCreate() {
    if (isPlaying_) Play();
}

void ParticleBurst::Play() {
    particles_.clear();
    // Clamped again because code can set the public count without passing through Validate.
    const int32_t n = std::clamp(count, int32_t{0}, kMaxParticlesPerBurst);
    particles_.reserve(static_cast<size_t>(n));
    const Vec3 origin = transform().position();
    const Quat rotation = transform().rotation();
    // Directions uniform over the spherical cap around forward: cos(theta) uniform in [cos(spread), 1].
    const float cosSpread = std::cos(glm::radians(std::clamp(spread, 0.f, 180.f)));
    // Shares held to 0..1 keep the factors below from going negative, which would launch particles
    // backwards.
    const float lifeVar = Clamp01(lifetimeVariation), speedVar = Clamp01(speedVariation);
    for (int32_t i = 0; i < n; ++i) {
        const float cosTheta = Random::Range(cosSpread, 1.f);
        // The floor at 0 stops a rounding error from giving sqrt a negative number.
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = Random::Range(0.f, glm::two_pi<float>());
        const Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        Particle p;
        p.position = origin;
        // With speed 6 and variation 0.4, a random value of 0 launches at 6 and a value of 1 at
        // 3.6.
        p.velocity = Rotate(rotation, local) * (speed * (1.f - speedVar * Random::Value()));
        // A full variation could shrink the life to 0; the floor keeps the division by lifetime in
        // AppendBillboards valid.
        p.lifetime = std::max(lifetime * (1.f - lifeVar * Random::Value()), 1e-3f);
        particles_.push_back(p);
    }
    // A count of 0 ends here with the burst not playing.
    isPlaying_ = !particles_.empty();
}

void ParticleBurst::Stop() {
    particles_.clear();
    isPlaying_ = false;
}

void ParticleBurst::OnShown() { scene().GetOrAddSystem<RenderRegistry>().Add(*this); }

void ParticleBurst::OnHidden() {
    scene().GetOrAddSystem<RenderRegistry>().Remove(*this);
    Stop();
}

void ParticleBurst::OnUpdate() {
    if (particles_.empty()) {
        isPlaying_ = false;
        return;
    }
    const float dt = scene().time().deltaTime();
    // Velocity changes before position, so each step already moves at the new speed. With gravity
    // 6 and a step of 0.1 s, the vertical speed drops by 0.6 and the particle then moves by a
    // tenth of the result.
    const Vec3 pull(0.f, -gravity * dt, 0.f);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += pull;
        p.position += p.velocity * dt;
    }
    // Ages are sums of float steps and can land just short of the lifetime; the epsilon lets such
    // a particle go now instead of a frame late.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age + GameTime::kTimeEpsilon >= p.lifetime; }),
                     particles_.end());
    isPlaying_ = !particles_.empty();
}

Color ParticleBurst::ColorAt(float lifeShare) const {
    if (colorOverLife.empty()) return kColorWhite;
    if (colorOverLife.size() == 1) return colorOverLife.front();
    size_t i = 0;
    float t = 0.f;
    KeyAt(colorOverLife.size(), lifeShare, i, t);
    return Color::Lerp(colorOverLife[i], colorOverLife[i + 1], t);
}

float ParticleBurst::SizeAt(float lifeShare) const {
    if (sizeOverLife.empty()) return 1.f;
    if (sizeOverLife.size() == 1) return sizeOverLife.front();
    size_t i = 0;
    float t = 0.f;
    KeyAt(sizeOverLife.size(), lifeShare, i, t);
    return Lerp(sizeOverLife[i], sizeOverLife[i + 1], t);
}

void ParticleBurst::AppendBillboards(std::vector<Billboard>& out) const {
    for (const Particle& p : particles_) {
        // Expired particles are already gone after an update, so the share stays below 1.
        const float share = p.age / p.lifetime;
        Billboard b;
        b.position = p.position;
        b.size = SizeAt(share);
        b.color = ColorAt(share).ToVec4();
        out.push_back(b);
    }
}

bool ParticleBurst::AnyPlayingFor(const Scene& scene, const Camera& camera) {
    const RenderRegistry* registry = scene.GetSystem<RenderRegistry>();
    if (!registry) return false;
    for (const ParticleBurst* p : registry->bursts()) {
        const uint32_t layerBit = 1u << (static_cast<uint32_t>(p->gameObject().layer()) & 31u);
        if (p->isShown() && p->isPlaying() && (static_cast<uint32_t>(camera.cullingMask) & layerBit) != 0) return true;
    }
    return false;
}

void ParticleBurst::DrawAll(Scene& scene, const Camera& camera, const ViewParams& view, Renderer3D& renderer) {
    const RenderRegistry* registry = scene.GetSystem<RenderRegistry>();
    if (!registry || registry->bursts().empty()) return;
    // In scene order, as the billboards of one blend mode are drawn in the order given.
    std::vector<ParticleBurst*> bursts;
    for (ParticleBurst* p : registry->bursts()) {
        if (p->isShown()) bursts.push_back(p);
    }
    SceneOrder::Sort(bursts);
    std::vector<Billboard> blended, added;
    for (ParticleBurst* p : bursts) {
        if (!p->isPlaying()) continue;
        const uint32_t layerBit = 1u << (static_cast<uint32_t>(p->gameObject().layer()) & 31u);
        if ((static_cast<uint32_t>(camera.cullingMask) & layerBit) == 0) continue;
        p->AppendBillboards(p->additive ? added : blended);
    }
    renderer.DrawBillboards(view, blended, BlendMode::Alpha);
    renderer.DrawBillboards(view, added, BlendMode::Additive);
}

}  // namespace sq
