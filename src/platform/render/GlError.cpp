/*
 * Turns GL's pending error flags into one exception whose text lists their names, so a failed call
 * shows up at the next check rather than at the call itself.
 */
#include "platform/render/GlError.h"

#include <GLES3/gl3.h>

#include <stdexcept>

namespace sq {

namespace {
// GL keeps one flag per error kind; a handful of reads always empties the queue.
constexpr int kMaxQueuedErrors = 8;
}  // namespace

const char* GlErrorName(unsigned int code) {
    switch (code) {
        case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
        case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
        case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
        case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
        case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
        default: return "unknown GL error";
    }
}

void ThrowOnGlError(const std::string& where) {
    std::string errors;
    // The bound ends the loop even if glGetError keeps reporting; two flags give text such as
    // "GL_INVALID_ENUM, GL_INVALID_VALUE" after `where`.
    for (int i = 0; i < kMaxQueuedErrors; ++i) {
        const GLenum code = glGetError();
        if (code == GL_NO_ERROR) break;
        if (!errors.empty()) errors += ", ";
        errors += GlErrorName(code);
    }
    if (!errors.empty()) throw std::runtime_error(where + ": " + errors);
}

}  // namespace sq
