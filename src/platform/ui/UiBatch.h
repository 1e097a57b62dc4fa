#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"

namespace sq {

class Shader;
class Texture;

/// One quad of the UI: a rectangle in its own frame, placed on the screen by its centre and the
/// screen directions of its own x and y axes (so widgets can turn and mirror). With a corner
/// radius, softness or ring it is drawn by its signed distance: rounded cards, circles, rings
/// and soft shadows need no texture.
struct UiQuad {
    Vec2 center{0.f};    ///< screen pixels from the viewport's bottom-left
    Vec2 axisX{1.f, 0.f};  ///< unit screen direction of the quad's +x
    Vec2 axisY{0.f, 1.f};  ///< unit screen direction of the quad's +y
    Vec2 halfSize{0.f};  ///< pixels
    Vec4 uv{0.f, 0.f, 1.f, 1.f};  ///< u0, v0 at the bottom-left corner; u1, v1 top-right
    Color color;         ///< straight alpha
    /// Null = white; an R8 texture tints by its coverage (glyphs), RGB8/RGBA8 multiply.
    const Texture* texture = nullptr;
    float cornerRadius = 0.f;  ///< pixels; half the short side makes a pill or circle
    float softness = 0.f;      ///< edge fade width in pixels (at least 1 px on shaped quads)
    float ring = 0.f;          ///< > 0: only a band this thick inside the edge, pixels
};

/// Batched UI quads in submission order, alpha blended. Quads share a draw call while they need
/// at most one colour texture and one coverage texture. Needs a current GL context.
class UiBatch {
public:
    /// Makes the shader and buffers (needs a current GL context).
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// Starts a batch for a viewport of this size in pixels (bind target and viewport first).
    void Begin(Int2 viewportSizePx);
    /// Queues one quad (nothing for an empty or fully transparent one).
    void Draw(const UiQuad& quad);
    /// Draws everything queued.
    void End();
    /// Draw calls issued since Begin, up to the last End.
    int drawCalls() const { return lastDrawCalls_; }

private:
    struct Vertex {
        float position[2];
        float uv[2];
        float local[2];  // pixels from the quad's centre in its own frame
        float halfSize[2];
        float shape[4];  // corner radius, softness, ring, mode
        uint8_t color[4];
    };
    void Flush();

    std::unique_ptr<Shader> shader_;
    GLint viewSizeLocation_ = -1;
    std::unique_ptr<Texture> white_;
    std::unique_ptr<Texture> fullCoverage_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::vector<Vertex> vertices_;
    Vec2 viewSize_{1.f};
    const Texture* colorTexture_ = nullptr;
    const Texture* coverageTexture_ = nullptr;
    bool begun_ = false;
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
};

}  // namespace sq
