#include "platform/render/SpriteBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "platform/render/FontAtlas.h"
#include "platform/render/QuadIndices.h"

namespace sq {

namespace {

// Shaped edges get this much room outside the rectangle for their anti-aliased fringe, in px.
constexpr float kEdgeFringePx = 1.0f;
// Sent as a float in the fourth shape component. All four corners carry the same value, and the
// shader compares against 0.5 and 1.5, so small interpolation errors cannot change the mode.
constexpr float kModePlain = 0.0f;
constexpr float kModeColorTexture = 1.0f;
constexpr float kModeCoverageTexture = 2.0f;

// Positions are pixels from the bottom-left. In a view 800 wide, x = 200 becomes 200 / 800 * 2 - 1
// = -0.5.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec2 a_local;
layout(location = 3) in vec2 a_halfSize;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_color;
uniform vec2 u_viewSize;
out vec2 v_uv;
out vec2 v_local;
out vec2 v_halfSize;
out vec4 v_shape;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_local = a_local;
    v_halfSize = a_halfSize;
    v_shape = a_shape;
    v_color = a_color;
    gl_Position = vec4(a_position / u_viewSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The distance is negative inside the rounded box and positive outside. For a half size of (50,
// 20) and no radius, the point (60, 0) gives 10. A ring of 4 folds this so that only the band from
// the edge to 4 px inside stays negative: distances 0 and -4 both become 0, and -2 stays -2. The
// fade is at least 1 px wide, which gives hard shapes a smooth edge.
const char* const kFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec2 v_local;
in vec2 v_halfSize;
in vec4 v_shape;  // corner radius, softness, ring, mode
in vec4 v_color;
uniform sampler2D u_colorTexture;
uniform sampler2D u_coverageTexture;
out vec4 o_color;
float RoundedBoxDistance(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return min(max(q.x, q.y), 0.0) + length(max(q, 0.0)) - radius;
}
void main() {
    // Both are sampled every time: sampling inside a per-sprite branch would leave the
    // derivatives undefined where two sprites meet.
    vec4 texel = texture(u_colorTexture, v_uv);
    float coverage = texture(u_coverageTexture, v_uv).r;
    vec4 c = v_color;
    if (v_shape.w > 1.5) {
        c.a *= coverage;
    } else if (v_shape.w > 0.5) {
        c *= texel;
    }
    if (v_shape.x > 0.0 || v_shape.y > 0.0 || v_shape.z > 0.0) {
        float d = RoundedBoxDistance(v_local, v_halfSize, v_shape.x);
        if (v_shape.z > 0.0) d = abs(d + v_shape.z * 0.5) - v_shape.z * 0.5;
        float edge = max(v_shape.y, 1.0);
        c.a *= 1.0 - smoothstep(-0.5 * edge, 0.5 * edge, d);
    }
    o_color = c;
}
)";

// Clamping first keeps values above 1 from wrapping round in the byte. 0.5 becomes 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// With a buffer bound, GL reads the attribute pointer argument as a byte offset into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// A rectangle (x, y, w, h) of (10, 20, 100, 40) gives a half size of (50, 20) and a centre of (60,
// 40). The turning axes are left as they are.
void SpriteQuad::SetRectPx(const glm::vec4& rectPx) {
    halfSizePx = 0.5f * glm::vec2(rectPx.z, rectPx.w);
    centerPx = glm::vec2(rectPx.x, rectPx.y) + halfSizePx;
}

SpriteBatch::SpriteBatch()
    : white_(1, 1, TextureFormat::RGBA8, std::array<uint8_t, 4>{255, 255, 255, 255}.data()),
      opaqueCoverage_(1, 1, TextureFormat::R8, std::array<uint8_t, 1>{255}.data()) {
    shader_ = std::make_unique<Shader>("sprite", kVertex, kFragment);
    viewSizeLocation_ = shader_->Location("u_viewSize");
    shader_->Use();
    shader_->Set("u_colorTexture", 0);
    shader_->Set("u_coverageTexture", 1);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [](GLuint location, GLint size, GLenum type, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE,
                              stride, Offset(offset));
    };
    attribute(0, 2, GL_FLOAT, offsetof(Vertex, position));
    attribute(1, 2, GL_FLOAT, offsetof(Vertex, uv));
    attribute(2, 2, GL_FLOAT, offsetof(Vertex, local));
    attribute(3, 2, GL_FLOAT, offsetof(Vertex, halfSize));
    attribute(4, 4, GL_FLOAT, offsetof(Vertex, shape));
    attribute(5, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    const std::vector<uint16_t> indices = QuadIndices(kMaxQuadsPerIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

void SpriteBatch::Begin(const glm::ivec2& viewportSizePx) {
    if (begun_) throw std::logic_error("SpriteBatch::Begin: the previous batch was not ended");
    begun_ = true;
    viewSize_ = glm::max(glm::vec2(viewportSizePx), glm::vec2(1.0f));
    vertices_.clear();
    colorTexture_ = coverageTexture_ = nullptr;
    drawCalls_ = 0;
    clip_.reset();
}

// Only a pointer to the texture is kept, so it must stay alive until the quad is flushed, at the
// latest in End.
void SpriteBatch::Draw(const SpriteQuad& q) {
    if (!begun_) throw std::logic_error("SpriteBatch::Draw: call Begin first");
    const glm::vec2 halfSize = q.halfSizePx;
    // Written as a negated test so that a NaN size is rejected along with zero and negative ones.
    // Fully transparent quads cost nothing.
    if (!(halfSize.x > 0.0f && halfSize.y > 0.0f) || q.color.a <= 0.0f) return;

    // The index buffer covers a fixed number of quads, so a full batch is drawn before the next
    // four vertices go in.
    if (vertices_.size() + 4 > static_cast<size_t>(kMaxQuadsPerIndexBuffer) * 4) Flush();
    float mode = kModePlain;
    if (q.texture != nullptr) {
        // Single-channel textures supply only alpha, and the others supply colour. Each kind has
        // its own slot, so text and pictures can alternate without a flush.
        const bool coverage = q.texture->Format() == TextureFormat::R8;
        const Texture*& slot = coverage ? coverageTexture_ : colorTexture_;
        // An empty slot can be filled without flushing, because no waiting quad uses it. The
        // assignment has to come after the flush, which resets both slots to null.
        if (slot != nullptr && slot != q.texture) Flush();
        slot = q.texture;
        mode = coverage ? kModeCoverageTexture : kModeColorTexture;
    }
    // A radius above half the shorter side would break the distance formula: for a half size of
    // (50, 20), 30 is cut to 20.
    const float radius = std::clamp(q.cornerRadiusPx, 0.0f, std::min(halfSize.x, halfSize.y));
    const float softness = std::max(q.softnessPx, 0.0f);
    const float ring = std::max(q.ringPx, 0.0f);
    const bool shaped = radius > 0.0f || softness > 0.0f || ring > 0.0f;
    // A shaped edge fades across its softness centred on the rectangle's edge, so the quad
    // grows to hold the outer half of that fade.
    const float pad = shaped ? 0.5f * softness + kEdgeFringePx : 0.0f;
    const uint8_t color[4] = {ToByte(q.color.r), ToByte(q.color.g), ToByte(q.color.b),
                              ToByte(q.color.a)};
    // Corners in QuadIndices order: bottom-left, top-left, top-right, bottom-right.
    static constexpr float kCorners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    // With a half width of 50 and a softness of 6, the pad is 4 and the left corner lies at -54.
    // Its t is (-54 + 50) / 100 = -0.04, just outside the uv range given, so the texture still
    // spans exactly the unpadded rectangle.
    for (const auto& c : kCorners) {
        // The shape is worked out in the quad's own frame; only the position is turned.
        const glm::vec2 local((halfSize.x + pad) * c[0], (halfSize.y + pad) * c[1]);
        // uvs are stretched past the rectangle in proportion, so textures keep their place.
        const glm::vec2 t = (local + halfSize) / (2.0f * halfSize);
        const glm::vec2 uv(q.uv.x + (q.uv.z - q.uv.x) * t.x, q.uv.y + (q.uv.w - q.uv.y) * t.y);
        const glm::vec2 p = q.centerPx + q.axisX * local.x + q.axisY * local.y;
        vertices_.push_back(Vertex{{p.x, p.y},
                                   {uv.x, uv.y},
                                   {local.x, local.y},
                                   {halfSize.x, halfSize.y},
                                   {radius, softness, ring, mode},
                                   {color[0], color[1], color[2], color[3]}});
    }
}

// Each glyph goes through Draw as an ordinary quad, so text keeps its place in the drawing order.
// The atlas format decides whether its glyphs are tinted coverage or full colour.
void SpriteBatch::DrawText(const FontAtlas& font, std::string_view utf8,
                           const glm::vec2& baselinePx, const glm::vec4& color, float scale) {
    const Texture& atlas = font.AtlasTexture();
    for (const GlyphQuad& q : font.Layout(utf8, baselinePx, scale)) {
        SpriteQuad glyph;
        glyph.SetRectPx(q.rectPx);
        glyph.uv = q.uv;
        glyph.color = color;
        glyph.texture = &atlas;
        Draw(glyph);
    }
}

void SpriteBatch::End() {
    if (!begun_) throw std::logic_error("SpriteBatch::End: call Begin first");
    Flush();
    begun_ = false;
    lastDrawCalls_ = drawCalls_;
    if (clip_) glDisable(GL_SCISSOR_TEST);
    clip_.reset();
}

void SpriteBatch::SetClip(const std::optional<glm::ivec4>& rectPx) {
    Flush();
    clip_ = rectPx;
}

void SpriteBatch::Flush() {
    if (vertices_.empty()) {
        colorTexture_ = coverageTexture_ = nullptr;
        return;
    }
    // Set every time: 3D drawing may have happened since the last flush. The depth mask is
    // left on afterwards, as GL starts, since a depth clear honours it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (clip_) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip_->x, clip_->y, std::max(clip_->z, 0), std::max(clip_->w, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_->Use();
    Shader::Set(viewSizeLocation_, viewSize_);
    (colorTexture_ != nullptr ? *colorTexture_ : white_).Bind(0);
    (coverageTexture_ != nullptr ? *coverageTexture_ : opaqueCoverage_).Bind(1);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
    vertices_.clear();
    colorTexture_ = coverageTexture_ = nullptr;
}

}  // namespace sq
