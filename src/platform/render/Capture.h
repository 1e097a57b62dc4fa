#pragma once
// Taking pictures on the CPU: reading a camera's render texture into a CPU texture, and copying
// a block of one CPU texture into a new one.
#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Texture2D.h"

namespace sq {

class RenderTexture;

/// Reads `source` into a new CPU texture of `size` pixels (8-bit RGB, no mipmaps, rows from the
/// bottom): the rectangle (0, 0, source size) lands at (0, 0), clipped to the new texture, and
/// the texture is marked for upload. A render texture never drawn into (it has no GPU target yet,
/// as in runs without rendering) reads as black. Needs a GL context only when it has a target.
std::shared_ptr<Texture2D> ReadRenderTexture(RenderTexture& source, Int2 size);

/// A new CPU texture holding the `w` × `h` block of `source` at (x, y) (pixels from the
/// bottom-left), converted to `format` (alpha 255 where the source has none) and marked for
/// upload. Throws std::out_of_range when the block is empty or leaves the source.
std::shared_ptr<Texture2D> CopyBlock(const Texture2D& source, int x, int y, int w, int h,
                                     PixelFormat format, bool mipmaps);

}  // namespace sq
