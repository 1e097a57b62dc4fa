#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TypeRegistry.h"
#include "platform/math/Math.h"
#include "platform/render/RenderParams.h"

namespace sq {

class Camera;
class Renderer3D;
class Scene;

/// A burst emitter: Play() throws `count` camera-facing dots from the object's world position
/// into a cone around its forward axis; they fly, fall under gravity, change colour and size over
/// their life and vanish. Simulated in game time; drawn by the RenderSystem after the meshes of
/// every camera that draws the object's layer.
class ParticleBurst : public Component {
public:
    static constexpr const char* kTypeName = "ParticleBurst";
    static void Describe(TypeBuilder<ParticleBurst>& t);

    /// One live particle, in world space.
    struct Particle {
        Vec3 position{0.f};
        Vec3 velocity{0.f};
        float age = 0.f;       ///< seconds since the burst
        float lifetime = 1.f;  ///< seconds it lives
    };

    int32_t count = 40;              ///< particles per burst
    float lifetime = 1.2f;           ///< seconds a particle lives
    float lifetimeVariation = 0.3f;  ///< share of `lifetime` a particle may live less (0..1)
    float speed = 6.f;               ///< launch speed, scene units per second
    float speedVariation = 0.4f;     ///< share of `speed` a particle may launch slower (0..1)
    float spread = 25.f;             ///< half-angle of the launch cone around forward, degrees
    float gravity = 6.f;             ///< downward pull, scene units per second squared
    /// Colour keys spread evenly over a particle's life (empty: white); the default glows warm
    /// yellow, turns coral and fades out.
    std::vector<Color> colorOverLife{Color(0.949f, 0.722f, 0.294f, 1.f), Color(1.f, 0.478f, 0.349f, 1.f),
                                     Color(1.f, 0.478f, 0.349f, 0.f)};
    /// Size keys (edge length, scene units) spread evenly over a particle's life (empty: 1).
    std::vector<float> sizeOverLife{0.35f, 0.25f, 0.1f};
    /// Adds light instead of covering what is behind (glows, sparks).
    bool additive = false;

    /// Starts a new burst (particles of a burst still flying are dropped).
    void Play();
    /// Drops every particle at once.
    void Stop();
    /// True while particles of the last burst are alive.
    bool isPlaying() const { return isPlaying_; }
    const std::vector<Particle>& particles() const { return particles_; }

    /// Appends a billboard per live particle.
    void AppendBillboards(std::vector<Billboard>& out) const;
    /// Colour and size of a particle at a share of its life (0..1).
    Color ColorAt(float lifeShare) const;
    float SizeAt(float lifeShare) const;

    /// Whether a shown burst the camera draws is playing.
    static bool AnyPlayingFor(const Scene& scene, const Camera& camera);
    /// Draws every playing burst of the scene that the camera draws, into its view.
    static void DrawAll(Scene& scene, const Camera& camera, const ViewParams& view, Renderer3D& renderer);

    /// A scene may start with the burst playing ("isPlaying": true).
    void OnCreate() override;
    void OnUpdate() override;
    void OnShown() override;
    /// A hidden burst drops its particles.
    void OnHidden() override;

private:
    bool isPlaying_ = false;
    std::vector<Particle> particles_;
};

}  // namespace sq
