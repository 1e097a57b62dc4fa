/*
 * Collects UI quads as vertices on the CPU and draws them in as few calls as their textures and
 * the index buffer allow. The calls go Begin, any number of Draw, then End. Draw itself flushes
 * when the buffer is full or a quad needs another texture of a kind already in use, which keeps
 * submission order. One shader handles plain, picture and glyph quads, with the mode and shape
 * carried in each vertex, so a change of either does not split a batch.
 */
#include "platform/ui/UiBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "platform/render/QuadIndices.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace sq {
namespace {

// Shaped quads grow by this much beyond half their softness, room for the anti-aliased fringe.
constexpr float kFringePx = 1.f;
// Sent as floats in shape[3]; the shader tests against 0.5 and 1.5, halfway between these values,
// so the two must change together.
constexpr float kModePlain = 0.f;
constexpr float kModeColor = 1.f;
constexpr float kModeCoverage = 2.f;

// Maps pixels to clip space: in an 800 pixel wide view, x 200 becomes 200 / 800 * 2 - 1 = -0.5.
// The local position is passed on so the fragment shader can measure distance in the quad's own
// frame, whatever its rotation.
const char* const kVertexShader = R"(#version 300 es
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

// Shape: the signed distance to a rounded box (negative inside), turned into a ring by folding
// it around the band's middle, faded over the softness width.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec2 v_local;
in vec2 v_halfSize;
in vec4 v_shape;  // corner radius, softness, ring, mode
in vec4 v_color;
uniform sampler2D u_color;
uniform sampler2D u_coverage;
out vec4 o_color;
void main() {
    // Both textures are read on every fragment: a read inside a branch that differs between
    // neighbouring quads would leave its derivatives undefined.
    vec4 texel = texture(u_color, v_uv);
    float coverage = texture(u_coverage, v_uv).r;
    vec4 c = v_color;
    if (v_shape.w > 1.5) {
        c.a *= coverage;
    } else if (v_shape.w > 0.5) {
        c *= texel;
    }
    if (v_shape.x > 0.0 || v_shape.y > 0.0 || v_shape.z > 0.0) {
        vec2 q = abs(v_local) - v_halfSize + v_shape.x;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_shape.x;
        if (v_shape.z > 0.0) d = abs(d + 0.5 * v_shape.z) - 0.5 * v_shape.z;
        float fade = max(v_shape.y, 1.0);
        c.a *= 1.0 - smoothstep(-0.5 * fade, 0.5 * fade, d);
    }
    o_color = c;
}
)";

// Clamps first, since a value outside 0..1 would not fit a byte. 0.5 gives 127.5, which rounds to
// 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

UiBatch::UiBatch() {
    shader_ = std::make_unique<Shader>("ui", kVertexShader, kFragmentShader);
    viewSizeLocation_ = shader_->Location("u_viewSize");
    shader_->Use();
    // These units must match the Bind(0) and Bind(1) calls in Flush. Setting a sampler needs the
    // program in use.
    shader_->Set("u_color", 0);
    shader_->Set("u_coverage", 1);
    const std::array<uint8_t, 4> white = {255, 255, 255, 255};
    const std::array<uint8_t, 1> full = {255};
    // One-texel defaults for batches that lack a colour or coverage texture, because the shader
    // samples both on every fragment.
    white_ = std::make_unique<Texture>(1, 1, TextureFormat::RGBA8, white.data());
    fullCoverage_ = std::make_unique<Texture>(1, 1, TextureFormat::R8, full.data());

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array records the attribute layout and the index buffer binding, so Flush only
    // has to bind it again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto attribute = [stride](GLuint location, GLint size, GLenum type, size_t offset) {
        glEnableVertexAttribArray(location);
        // Byte attributes are normalised, turning 255 into 1.0; floats pass through as they are.
        glVertexAttribPointer(location, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                              Offset(offset));
    };
    attribute(0, 2, GL_FLOAT, offsetof(Vertex, position));
    attribute(1, 2, GL_FLOAT, offsetof(Vertex, uv));
    attribute(2, 2, GL_FLOAT, offsetof(Vertex, local));
    attribute(3, 2, GL_FLOAT, offsetof(Vertex, halfSize));
    attribute(4, 4, GL_FLOAT, offsetof(Vertex, shape));
    attribute(5, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));
    // Every quad uses the same index pattern, so it is uploaded once and each flush draws a prefix
    // of it.
    const std::vector<uint16_t> indices = QuadIndices(kMaxQuadsPerIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Unbound so that later index buffer bindings elsewhere do not change this vertex array.
    glBindVertexArray(0);
}

// The GL context must still be current here.
UiBatch::~UiBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

void UiBatch::Begin(Int2 viewportSizePx) {
    if (begun_) throw std::logic_error("UiBatch::Begin: the previous batch was not ended");
    begun_ = true;
    // At least 1 in each direction, because the vertex shader divides by it.
    viewSize_ = glm::max(Vec2(viewportSizePx), Vec2(1.f));
    vertices_.clear();
    colorTexture_ = coverageTexture_ = nullptr;
    drawCalls_ = 0;
}

// Only queues vertices unless a flush is forced. The texture is borrowed and must stay alive until
// the batch that uses it is drawn.
void UiBatch::Draw(const UiQuad& q) {
    if (!begun_) throw std::logic_error("UiBatch::Draw: call Begin first");
    // The half sizes are divisors below; the negated test also drops NaN sizes.
    if (!(q.halfSize.x > 0.f && q.halfSize.y > 0.f) || q.color.a <= 0.f) return;
    // Checked before adding, so a quad is never split and the indices stay within the prepared
    // pattern.
    if (vertices_.size() + 4 > static_cast<size_t>(kMaxQuadsPerIndexBuffer) * 4) Flush();

    float mode = kModePlain;
    if (q.texture) {
        const bool coverage = q.texture->Format() == TextureFormat::R8;
        const Texture*& slot = coverage ? coverageTexture_ : colorTexture_;
        // A null slot can be filled without a flush, so pictures and glyphs from one texture of
        // each kind share a call. Flush empties both slots, which is why the slot is assigned
        // afterwards.
        if (slot && slot != q.texture) Flush();
        slot = q.texture;
        mode = coverage ? kModeCoverage : kModeColor;
    }
    // A radius above half the short side would make the corners overlap.
    const float radius = std::clamp(q.cornerRadius, 0.f, std::min(q.halfSize.x, q.halfSize.y));
    const float softness = std::max(q.softness, 0.f);
    // With a ring of 4 the shader folds the distances 0 and -4 to 0 and -2 to -2, so only the band
    // between them stays filled.
    const float ring = std::max(q.ring, 0.f);
    // A quad with none of the three skips the distance fade and needs no padding; a softness of 8
    // gives 0.5 * 8 + 1 = 5 pixels on each side.
    const bool shaped = radius > 0.f || softness > 0.f || ring > 0.f;
    // The fade is centred on the edge, so its outer half needs room outside the rectangle.
    const float pad = shaped ? 0.5f * softness + kFringePx : 0.f;
    const uint8_t rgba[4] = {Byte(q.color.r), Byte(q.color.g), Byte(q.color.b), Byte(q.color.a)};
    // Corners in QuadIndices order: bottom-left, top-left, top-right, bottom-right.
    static constexpr float kCorners[4][2] = {{-1.f, -1.f}, {-1.f, 1.f}, {1.f, 1.f}, {1.f, -1.f}};
    for (const auto& corner : kCorners) {
        const Vec2 local((q.halfSize.x + pad) * corner[0], (q.halfSize.y + pad) * corner[1]);
        // Texture coordinates run on past the rectangle in proportion, so pictures keep their place.
        const Vec2 t = (local + q.halfSize) / (2.f * q.halfSize);
        // With half size 10 and padding 5, t runs from -0.25 to 1.25, so the unpadded rectangle
        // still spans exactly u0 to u1.
        const Vec2 uv(q.uv.x + (q.uv.z - q.uv.x) * t.x, q.uv.y + (q.uv.w - q.uv.y) * t.y);
        const Vec2 p = q.center + q.axisX * local.x + q.axisY * local.y;
        vertices_.push_back(Vertex{{p.x, p.y},
                                   {uv.x, uv.y},
                                   {local.x, local.y},
                                   {q.halfSize.x, q.halfSize.y},
                                   {radius, softness, ring, mode},
                                   {rgba[0], rgba[1], rgba[2], rgba[3]}});
    }
}

void UiBatch::End() {
    if (!begun_) throw std::logic_error("UiBatch::End: call Begin first");
    Flush();
    begun_ = false;
    // Published only here, so drawCalls() keeps the previous batch's count while a new one is
    // being filled.
    lastDrawCalls_ = drawCalls_;
}

// Draws the queued vertices and leaves the batch empty, with both texture slots free.
void UiBatch::Flush() {
    if (vertices_.empty()) {
        colorTexture_ = coverageTexture_ = nullptr;
        return;
    }
    // Set on every flush: the 3D renderer may have changed any of it since.
    glDisable(GL_DEPTH_TEST);
    // Mirrored quads have the opposite winding and would vanish with culling on.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage builds up in the target: 0.5 over 0.5 gives 0.5
    // + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_->Use();
    Shader::Set(viewSizeLocation_, viewSize_);
    (colorTexture_ ? *colorTexture_ : *white_).Bind(0);
    (coverageTexture_ ? *coverageTexture_ : *fullCoverage_).Bind(1);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    // Four vertices make two triangles, so 8 vertices draw 12 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    // Blending and depth writes are put back; depth testing, culling and scissoring stay off.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
    vertices_.clear();
    colorTexture_ = coverageTexture_ = nullptr;
}

}  // namespace sq
