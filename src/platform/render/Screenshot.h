#pragma once

#include <GLES3/gl3.h>

#include <glm/vec4.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/PixelBuffer.h"

namespace sq {

class RenderTarget;

// Reads a rectangle (x, y, w, h in pixels from the bottom-left) of framebuffer `fbo` (0 = the
// default one; read it before Swap()) as 1, 3 or 4 channels. Throws std::invalid_argument.
PixelBuffer ReadFramebuffer(GLuint fbo, const glm::ivec4& rectPx, int channels);
// Writes pixels as a PNG, flipped so the picture is upright. Throws std::runtime_error on failure.
void WritePng(const std::string& path, const PixelBuffer& pixels);
// The same PNG in memory (for a file handed to the device rather than written). Throws
// std::invalid_argument on a pixel buffer whose size does not match, std::runtime_error if the
// encoder fails.
std::vector<uint8_t> EncodePng(const PixelBuffer& pixels);
// Saves a rectangle of the default framebuffer as an RGB PNG (call before Swap()).
void SaveScreenshot(const std::string& path, const glm::ivec4& rectPx);
// Saves a whole render target as an RGB PNG.
void SaveScreenshot(const std::string& path, const RenderTarget& target);

}  // namespace sq
