#include "platform/render/Renderer3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/render/GpuMesh.h"
#include "platform/render/QuadIndices.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer3DShaders.h"
#include "platform/render/ShadowMap.h"

namespace sq {

namespace {

// A fog band shorter than this (world units) is treated as a hard edge at its start.
constexpr float kMinFogRange = 1e-3f;
// Shadow-map biases: the receiver is pushed this many texels along its normal, its depth this
// far (0..1 depth range), and casters are drawn offset by the slope factor and units below.
constexpr float kShadowNormalOffsetTexels = 1.0f;
constexpr float kShadowDepthBias = 0.0005f;
constexpr float kShadowSlopeOffset = 1.5f;
constexpr float kShadowConstantOffset = 2.0f;
// Billboards drawn per buffer upload; one 16-bit index buffer covers them all.
constexpr int kBillboardsPerBatch = kMaxQuadsPerIndexBuffer;

// One corner of a billboard as uploaded: 12 bytes of position, 8 of corner and 4 of colour, 24 in
// all. The attribute setup in the constructor must match this layout.
struct BillboardVertex {
    float position[3];
    float corner[2];
    uint8_t color[4];
};

// Clamping comes first, so 1.7 gives 255 instead of wrapping around; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A negative determinant means the model flips handedness: scale (-1, 1, 1) gives -1, while (-1,
// -1, 1) gives 1 and is only a rotation.
bool Mirrored(const glm::mat4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

}  // namespace

Renderer3D::MeshProgram::MeshProgram(Shader&& s)
    : shader(std::move(s)),
      model(shader.Location("u_model")),
      normalMatrix(shader.Location("u_normalMatrix")),
      viewProj(shader.Location("u_viewProj")),
      color(shader.Location("u_color")),
      emissive(shader.Location("u_emissive")),
      opaque(shader.Location("u_opaque")),
      texture(shader.Location("u_texture")),
      cameraPos(shader.Location("u_cameraPos")),
      dirToLight(shader.Location("u_dirToLight")),
      lightColor(shader.Location("u_lightColor")),
      skyAmbient(shader.Location("u_skyAmbient")),
      groundAmbient(shader.Location("u_groundAmbient")),
      fogColor(shader.Location("u_fogColor")),
      fog(shader.Location("u_fog")),
      skyTop(shader.Location("u_skyTop")),
      skyHorizon(shader.Location("u_skyHorizon")),
      skyGround(shader.Location("u_skyGround")),
      skyExposure(shader.Location("u_skyExposure")),
      rimColor(shader.Location("u_rimColor")),
      pointPos(shader.Location("u_pointPos")),
      pointColor(shader.Location("u_pointColor")),
      pointCount(shader.Location("u_pointCount")),
      shadowMap(shader.Location("u_shadowMap")),
      lightViewProj(shader.Location("u_lightViewProj")),
      shadow(shader.Location("u_shadow")) {}

Renderer3D::DepthProgram::DepthProgram(Shader&& s)
    : shader(std::move(s)), model(shader.Location("u_model")), viewProj(shader.Location("u_viewProj")) {}

Renderer3D::SkyProgram::SkyProgram(Shader&& s)
    : shader(std::move(s)),
      invViewProj(shader.Location("u_invViewProj")),
      skyTop(shader.Location("u_skyTop")),
      skyHorizon(shader.Location("u_skyHorizon")),
      skyGround(shader.Location("u_skyGround")),
      skyExposure(shader.Location("u_skyExposure")) {}

Renderer3D::BillboardProgram::BillboardProgram(Shader&& s)
    : shader(std::move(s)),
      viewProj(shader.Location("u_viewProj")),
      textured(shader.Location("u_textured")),
      texture(shader.Location("u_texture")) {}

Renderer3D::Renderer3D()
    : white_(1, 1, TextureFormat::RGBA8, std::array<uint8_t, 4>{255, 255, 255, 255}.data()) {
    sky_ = std::make_unique<SkyProgram>(
        Shader("sky", shaders3d::SkyVertex(), shaders3d::SkyFragment()));
    billboard_ = std::make_unique<BillboardProgram>(
        Shader("billboard", shaders3d::BillboardVertex(), shaders3d::BillboardFragment()));
    depth_ = std::make_unique<DepthProgram>(
        Shader("shadow depth", shaders3d::DepthVertex(), shaders3d::DepthFragment()));

    // A depth texture at the far plane: every lookup in it passes, so "no shadow" needs no branch
    // on the texture bound (WebGL refuses a shadow sampler on a colour texture).
    glGenTextures(1, &noShadow_);
    glBindTexture(GL_TEXTURE_2D, noShadow_);
    const float farDepth = 1.0f;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT, &farDepth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    glGenBuffers(1, &billboardEbo_);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(BillboardVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(BillboardVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          Offset(offsetof(BillboardVertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(offsetof(BillboardVertex, color)));
    const std::vector<uint16_t> indices = QuadIndices(kBillboardsPerBatch);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

Renderer3D::~Renderer3D() {
    glDeleteTextures(1, &noShadow_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &billboardVao_);
    glDeleteBuffers(1, &billboardVbo_);
    glDeleteBuffers(1, &billboardEbo_);
}

// Returns false when no viewport with an area can be found, and the caller then draws nothing. An
// empty viewport in the parameters means the whole target, or for the screen the viewport GL has
// now. The counters restart here, so they describe only the latest call.
bool Renderer3D::BeginView(const ViewParams& view) {
    stats_ = {};
    // Other code may have changed GL's bindings since the last view. Zero matches no real program
    // or texture, so the first use of each binds again.
    currentProgram_ = 0;
    currentTexture_ = 0;
    glm::ivec4 viewport = view.viewportPx;
    if (view.target != nullptr) {
        view.target->Bind();
        if (viewport.z <= 0 || viewport.w <= 0) {
            viewport = {0, 0, view.target->Width(), view.target->Height()};
        }
    } else {
        RenderTarget::BindDefault();
        if (viewport.z <= 0 || viewport.w <= 0) glGetIntegerv(GL_VIEWPORT, &viewport.x);
    }
    if (viewport.z <= 0 || viewport.w <= 0) return false;
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    // Clears and draws stay inside this view, so several cameras can share one target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
    viewProj_ = view.proj * view.view;
    return true;
}

// The cached name is right only while every program change within a view goes through here.
void Renderer3D::UseProgram(GLuint program) {
    if (program == currentProgram_) return;
    glUseProgram(program);
    currentProgram_ = program;
    ++stats_.programChanges;
}

// A null texture means the white one. Textures go to unit 0, the unit the sampler uniforms are set
// to.
void Renderer3D::BindTexture(const Texture* texture) {
    const Texture& t = texture != nullptr ? *texture : white_;
    if (t.Id() == currentTexture_) return;
    t.Bind(0);
    currentTexture_ = t.Id();
    ++stats_.textureChanges;
}

Renderer3D::MeshProgram& Renderer3D::Program(const ProgramKind& k) {
    std::unique_ptr<MeshProgram>& program = mesh_[k.lit][k.textured][k.flat][k.shadowed][k.nightLights];
    if (!program) {
        const std::string name = std::string("mesh ") + (k.lit ? "lit" : "unlit") + (k.textured ? " textured" : "") +
                                 (k.flat ? " flat" : "") + (k.shadowed ? " shadowed" : "") +
                                 (k.nightLights ? " night lights" : "");
        program = std::make_unique<MeshProgram>(
            Shader(name, shaders3d::MeshVertex(k.flat),
                   shaders3d::MeshFragment(k.lit, k.textured, k.flat, k.shadowed, k.nightLights)));
    }
    return *program;
}

Renderer3D::ProgramKind Renderer3D::KindOf(const DrawItem& item) const {
    const bool lit = !item.material.unlit;
    const bool nightLights = !points_.empty() || light_->rimColor != glm::vec3(0.0f);
    return ProgramKind{lit, item.material.texture != nullptr, item.mesh->FlatAttributes(),
                       lit && shadow_.depthTexture != 0, lit && nightLights};
}

void Renderer3D::SetViewUniforms(const MeshProgram& p) const {
    Shader::Set(p.viewProj, viewProj_);
    Shader::Set(p.cameraPos, view_->cameraPos);
    Shader::Set(p.texture, 0);
    const float lightLength = glm::length(light_->dirToLight);
    Shader::Set(p.dirToLight,
                lightLength > 0.0f ? light_->dirToLight / lightLength : glm::vec3(0, 1, 0));
    Shader::Set(p.lightColor, light_->color * light_->intensity);
    Shader::Set(p.skyAmbient, light_->skyAmbient);
    Shader::Set(p.groundAmbient, light_->groundAmbient);
    const float range = fog_->end - fog_->start;
    Shader::Set(p.fogColor, fog_->color);
    Shader::Set(p.fog, glm::vec4(fog_->start, 1.0f / std::max(range, kMinFogRange),
                                 fog_->on ? 1.0f : 0.0f,
                                 fog_->toSky && skyParams_->on ? 1.0f : 0.0f));
    Shader::Set(p.skyTop, skyParams_->top);
    Shader::Set(p.skyHorizon, skyParams_->horizon);
    Shader::Set(p.skyGround, skyParams_->ground);
    Shader::Set(p.skyExposure, skyParams_->exposure);
    Shader::Set(p.rimColor, light_->rimColor);
    std::array<glm::vec4, kMaxPointLights> pointPos{};
    std::array<glm::vec3, kMaxPointLights> pointColor{};
    for (size_t i = 0; i < points_.size() && i < pointPos.size(); ++i) {
        pointPos[i] = glm::vec4(points_[i].position, std::max(points_[i].range, 1e-3f));
        pointColor[i] = points_[i].color;
    }
    glUniform4fv(p.pointPos, kMaxPointLights, &pointPos[0].x);
    glUniform3fv(p.pointColor, kMaxPointLights, &pointColor[0].x);
    glUniform1i(p.pointCount, static_cast<GLint>(std::min(points_.size(), pointPos.size())));
    Shader::Set(p.shadowMap, 1);
    const bool shadowOn = shadow_.depthTexture != 0;
    Shader::Set(p.lightViewProj, shadow_.lightViewProj);
    // Normal offset of about a texel and a depth bias of a fraction of one: enough against acne
    // on flat-shaded faces, small enough that a character's shadow still meets its feet.
    Shader::Set(p.shadow, glm::vec4(shadowOn ? 1.0f : 0.0f, shadow_.texelWorld * kShadowNormalOffsetTexels,
                                    kShadowDepthBias, shadow_.strength));
}

void Renderer3D::SetPointLights(std::span<const PointLightParams> lights) {
    points_.assign(lights.begin(), lights.end());
    if (points_.size() > static_cast<size_t>(kMaxPointLights)) points_.resize(kMaxPointLights);
}

void Renderer3D::DrawShadowCasters(const ShadowMap& map, const glm::mat4& lightViewProj,
                                   std::span<const DrawItem> casters, bool clear) {
    stats_ = {};
    currentProgram_ = 0;
    currentTexture_ = 0;
    map.Bind();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces into the map plus a slope-scaled offset: the lit side of a mesh never shadows
    // itself, and thin two-sided parts still cast.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kShadowSlopeOffset, kShadowConstantOffset);
    UseProgram(depth_->shader.Program());
    Shader::Set(depth_->viewProj, lightViewProj);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    bool cullOn = true;
    bool clockwise = true;
    glFrontFace(GL_CW);
    const GpuMesh* boundMesh = nullptr;
    for (const DrawItem& item : casters) {
        if (item.mesh == nullptr || item.mesh->Empty() || item.material.transparent) continue;
        if (item.material.doubleSided == cullOn) {
            cullOn = !item.material.doubleSided;
            if (cullOn) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        const bool wantClockwise = !Mirrored(item.model);
        if (wantClockwise != clockwise) {
            clockwise = wantClockwise;
            glFrontFace(clockwise ? GL_CW : GL_CCW);
        }
        Shader::Set(depth_->model, item.model);
        if (item.mesh != boundMesh) {
            item.mesh->Bind();
            boundMesh = item.mesh;
        }
        item.mesh->DrawBound();
        ++stats_.drawCalls;
    }
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void Renderer3D::Draw(const ViewParams& view, const LightParams& light, const FogParams& fog,
                      const SkyParams& sky, std::span<const DrawItem> items) {
    if (!BeginView(view)) return;
    view_ = &view;
    light_ = &light;
    fog_ = &fog;
    skyParams_ = &sky;
    for (auto& byTexture : mesh_) {
        for (auto& byFlat : byTexture) {
            for (auto& byShadow : byFlat) {
                for (auto& byNight : byShadow) {
                    for (auto& program : byNight) {
                        if (program) program->ready = false;
                    }
                }
            }
        }
    }

    GLbitfield clearMask = 0;
    // The sky covers every pixel the opaque items leave (all of a pixel's samples at the far
    // plane), so under it a colour clear is never seen; with multisampling it costs about as
    // much as a depth clear.
    if (view.clearColor && !sky.on) {
        glClearColor(view.clear.r, view.clear.g, view.clear.b, view.clear.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        clearMask |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearDepth) {
        glDepthMask(GL_TRUE);  // a disabled depth mask would silently skip the clear
        clearMask |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearMask != 0) glClear(clearMask);

    std::vector<const DrawItem*> opaque;
    std::vector<const DrawItem*> transparent;
    for (const DrawItem& item : items) {
        if (item.mesh == nullptr || item.mesh->Empty()) continue;
        (item.material.transparent ? transparent : opaque).push_back(&item);
    }
    // Opaque order does not change the picture, so group by program, texture and cull state;
    // inside a group near things come first and big ones (the ground) last, so the fragments
    // they hide fail the depth test before they are shaded.
    auto stateKey = [&](const DrawItem* d) {
        const glm::vec3 lo = d->mesh->BoundsMin(), hi = d->mesh->BoundsMax();
        const glm::vec3 center = glm::vec3(d->model * glm::vec4((lo + hi) * 0.5f, 1.0f));
        const float radius = glm::length(glm::vec3(d->model * glm::vec4((hi - lo) * 0.5f, 0.0f)));
        const float depth = (view.view * glm::vec4(center, 1.0f)).z;
        return std::make_tuple(d->material.unlit, d->material.texture, d->mesh->FlatAttributes(),
                               d->material.doubleSided, Mirrored(d->model), depth + radius);
    };
    using StateKey = decltype(stateKey(nullptr));
    std::vector<std::pair<StateKey, const DrawItem*>> keyed;
    keyed.reserve(opaque.size());
    for (const DrawItem* d : opaque) keyed.emplace_back(stateKey(d), d);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    for (size_t i = 0; i < keyed.size(); ++i) opaque[i] = keyed[i].second;
    // Transparent items blend correctly only from far to near (by their bounds' centre).
    auto viewDepth = [&](const DrawItem* d) {
        const glm::vec3 center = (d->mesh->BoundsMin() + d->mesh->BoundsMax()) * 0.5f;
        return (view.view * d->model * glm::vec4(center, 1.0f)).z;
    };
    std::vector<std::pair<float, const DrawItem*>> byDepth;
    byDepth.reserve(transparent.size());
    for (const DrawItem* d : transparent) byDepth.emplace_back(viewDepth(d), d);
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < byDepth.size(); ++i) transparent[i] = byDepth[i].second;

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_.depthTexture != 0 ? shadow_.depthTexture : noShadow_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // LEQUAL lets the sky at exactly the far plane pass a cleared buffer
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glCullFace(GL_BACK);
    DrawItems(opaque, false);
    if (sky.on) DrawSky();
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(transparent, true);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void Renderer3D::DrawItems(const std::vector<const DrawItem*>& items, bool transparent) {
    // Our front faces wind clockwise on screen (left-handed); a mirrored model flips that.
    bool cullOn = true;
    bool clockwise = true;
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    const GpuMesh* boundMesh = nullptr;
    for (const DrawItem* item : items) {
        const Material3D& m = item->material;
        MeshProgram& program = Program(KindOf(*item));
        UseProgram(program.shader.Program());
        if (!program.ready) {
            SetViewUniforms(program);
            program.ready = true;
        }
        BindTexture(m.texture);
        if (m.doubleSided == cullOn) {
            cullOn = !m.doubleSided;
            if (cullOn) {
                glEnable(GL_CULL_FACE);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        const bool wantClockwise = !Mirrored(item->model);
        if (wantClockwise != clockwise) {
            clockwise = wantClockwise;
            glFrontFace(clockwise ? GL_CW : GL_CCW);
        }
        Shader::Set(program.model, item->model);
        Shader::Set(program.normalMatrix, glm::transpose(glm::inverse(glm::mat3(item->model))));
        Shader::Set(program.color, m.color);
        Shader::Set(program.emissive, m.emissive);
        Shader::Set(program.opaque, transparent ? 0.0f : 1.0f);
        if (item->mesh != boundMesh) {
            item->mesh->Bind();
            boundMesh = item->mesh;
        }
        item->mesh->DrawBound();
        ++stats_.drawCalls;
    }
}

// Runs after the opaque items so that the depth test rejects the sky wherever they already cover
// the view. The inverse matrix leads from clip space back to world space, which gives a direction
// for each pixel.
void Renderer3D::DrawSky() {
    UseProgram(sky_->shader.Program());
    Shader::Set(sky_->invViewProj, glm::inverse(viewProj_));
    Shader::Set(sky_->skyTop, skyParams_->top);
    Shader::Set(sky_->skyHorizon, skyParams_->horizon);
    Shader::Set(sky_->skyGround, skyParams_->ground);
    Shader::Set(sky_->skyExposure, skyParams_->exposure);
    // The sky writes no depth, so the transparent items that follow are tested only against real
    // geometry.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    // No buffers are bound for this draw, so the vertex shader has only the vertex index to place
    // the three corners.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

void Renderer3D::DrawBillboards(const ViewParams& view, std::span<const Billboard> billboards,
                                BlendMode blend, const Texture* texture) {
    // An empty list returns before BeginView, so it leaves the GL state and the counters of the
    // last call as they were.
    if (billboards.empty() || !BeginView(view)) return;

    // The view matrix's rows are the camera's right and up axes in world space.
    const glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    // glm indexes by column first, so fixing the second index at 1 and stepping through the first
    // picks out the second row.
    const glm::vec3 up(view.view[0][1], view.view[1][1], view.view[2][1]);
    std::vector<const Billboard*> order;
    order.reserve(billboards.size());
    for (const Billboard& b : billboards) order.push_back(&b);
    // Additive light sums to the same result in any order, so only alpha blending pays for a sort.
    // Pointers are sorted, which leaves the caller's list alone.
    if (blend == BlendMode::Alpha) {
        auto depth = [&](const Billboard* b) {
            return (view.view * glm::vec4(b->position, 1.0f)).z;
        };
        std::stable_sort(order.begin(), order.end(), [&](const Billboard* a, const Billboard* b) {
            return depth(a) > depth(b);
        });
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Billboards are hidden by meshes in front of them but write no depth, so their transparent
    // edges do not cut into each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (blend == BlendMode::Additive) {
        // Adds the source colour, scaled by its alpha, to what is there. The alpha factors of zero
        // and one keep the target's alpha unchanged.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    UseProgram(billboard_->shader.Program());
    Shader::Set(billboard_->viewProj, viewProj_);
    Shader::Set(billboard_->textured, texture != nullptr ? 1 : 0);
    Shader::Set(billboard_->texture, 0);
    BindTexture(texture);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);

    // Corners in the order QuadIndices expects: bottom-left, top-left, top-right, bottom-right.
    static constexpr float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    std::vector<BillboardVertex> vertices;
    // Every batch starts again at vertex 0 of a new upload, so the same indices fit each one; the
    // last batch may be shorter.
    for (size_t first = 0; first < order.size(); first += kBillboardsPerBatch) {
        const size_t count = std::min(order.size() - first, static_cast<size_t>(kBillboardsPerBatch));
        vertices.clear();
        vertices.reserve(count * 4);
        for (size_t i = first; i < first + count; ++i) {
            const Billboard& b = *order[i];
            const float angle = glm::radians(b.rotationDegrees);
            const float half = b.size * 0.5f;
            // Turns the camera's axes by the angle within the screen plane: at 90 degrees the x
            // axis becomes up and the y axis becomes minus right. Half the size is used because
            // the corners run from -1 to 1.
            const glm::vec3 axisX = (right * std::cos(angle) + up * std::sin(angle)) * half;
            const glm::vec3 axisY = (up * std::cos(angle) - right * std::sin(angle)) * half;
            const uint8_t color[4] = {ToByte(b.color.r), ToByte(b.color.g), ToByte(b.color.b),
                                      ToByte(b.color.a)};
            for (const auto& c : kCorners) {
                const glm::vec3 p = b.position + axisX * c[0] + axisY * c[1];
                vertices.push_back(BillboardVertex{{p.x, p.y, p.z},
                                                   {c[0], c[1]},
                                                   {color[0], color[1], color[2], color[3]}});
            }
        }
        // Replacing the whole buffer lets the driver supply new storage, so a batch need not wait
        // for the GPU to finish reading the previous one.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(vertices.size() * sizeof(BillboardVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        // Each quad has four vertices and six indices, so 10 billboards upload 40 vertices and
        // draw 60 indices. The null pointer is offset 0 in the vertex array's index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
    // A depth mask left off would make later depth clears and opaque draws write nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace sq
