#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace sq {

class FontAtlas;

// One 2D quad: a rectangle in its own frame, placed on the screen by its centre and the screen
// directions of its own x and y axes (axis-aligned unless told otherwise, so it can turn and
// mirror). With a corner radius, softness or ring it becomes a rounded rectangle drawn by its
// signed distance: round buttons, cards, soft shadows and rings need no textures.
struct SpriteQuad {
    glm::vec2 centerPx{0.0f};          // from the viewport's bottom-left, in pixels
    glm::vec2 halfSizePx{0.0f};        // half the width and height in the quad's own frame
    glm::vec2 axisX{1.0f, 0.0f};       // unit screen direction of the quad's +x
    glm::vec2 axisY{0.0f, 1.0f};       // unit screen direction of the quad's +y
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 at the bottom-left corner; u1, v1 top-right
    glm::vec4 color{1.0f};             // RGBA tint (straight alpha)
    const Texture* texture = nullptr;  // null = white; an R8 texture tints by its coverage
                                       // (glyph atlases), RGB8/RGBA8 multiply
    float cornerRadiusPx = 0.0f;       // rounded corners; half the short side gives a pill/circle
    float softnessPx = 0.0f;           // edge blur width (soft shadows); 0 = 1 px anti-aliasing
    float ringPx = 0.0f;               // > 0: only a band this thick inside the edge

    // Sets centre and half size from x, y, w, h in pixels (bottom-left corner and size of the
    // unturned rectangle); the axes stay as they are.
    void SetRectPx(const glm::vec4& rectPx);
};

// Batched 2D quads in pixel coordinates of the current viewport (origin bottom-left), alpha
// blended, in submission order. Quads share a draw call until a third distinct texture would
// be needed (one colour texture and one coverage texture per draw). Needs a current GL context.
class SpriteBatch {
public:
    // Makes the shader and buffers (needs a current GL context).
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Starts a batch for a viewport of this size in pixels (bind the target and viewport first).
    void Begin(const glm::ivec2& viewportSizePx);
    // Queues one quad (nothing for an empty or fully transparent one).
    void Draw(const SpriteQuad& quad);
    // Queues a UTF-8 string with its first baseline starting at `baselinePx`; `scale` resizes
    // the atlas's glyphs (1 = its pixel size).
    void DrawText(const FontAtlas& font, std::string_view utf8, const glm::vec2& baselinePx,
                  const glm::vec4& color, float scale = 1.0f);
    // Draws what is queued so far, then clips what follows to `rectPx` (x, y, w, h from the
    // bottom-left); an empty optional draws unclipped again. Begin starts unclipped.
    void SetClip(const std::optional<glm::ivec4>& rectPx);
    // Draws everything queued; leaves blending off and depth writes on, and restores nothing
    // else (others set what they need).
    void End();
    // Draw calls issued by the last End() and the flushes before it.
    int LastDrawCalls() const { return lastDrawCalls_; }

private:
    struct Vertex {
        float position[2];
        float uv[2];
        float local[2];  // pixels from the quad's centre in its own frame
        float halfSize[2];
        float shape[4];  // corner radius, softness, ring, mode (0 plain, 1 colour, 2 coverage)
        uint8_t color[4];
    };

    void Flush();
    std::optional<glm::ivec4> clip_;

    std::unique_ptr<Shader> shader_;
    GLint viewSizeLocation_ = -1;
    Texture white_;
    Texture opaqueCoverage_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint ebo_ = 0;
    std::vector<Vertex> vertices_;
    glm::vec2 viewSize_{1.0f};
    const Texture* colorTexture_ = nullptr;
    const Texture* coverageTexture_ = nullptr;
    bool begun_ = false;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace sq
