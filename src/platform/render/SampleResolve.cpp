#include "platform/render/SampleResolve.h"

#ifndef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#endif

#include <map>
#include <memory>
#include <string>

#include "platform/render/GlGeneration.h"
#include "platform/render/Shader.h"

namespace sq {

#ifndef __EMSCRIPTEN__
namespace {

// The sample count is built in, so the loop unrolls: one program per count (a run uses one).
constexpr const char* kVertex = R"(#version 310 es
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Summed from zero in sample order, then scaled: the arithmetic of the driver's own resolve.
constexpr const char* kFragment = R"(
precision highp float;
uniform highp sampler2DMS u_samples;
out vec4 o_color;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) sum += texelFetch(u_samples, p, i);
    o_color = sum * (1.0 / float(SAMPLES));
}
)";

// What one context made: its programs by sample count and the empty vertex array they draw with.
struct Programs {
    uint64_t generation = 0;
    bool supported = false;
    std::map<int, std::unique_ptr<Shader>> bySamples;
    GLuint vao = 0;
};

// Kept for the process; a new context (GlGeneration) starts afresh and leaves the old names
// alone, which died with their context.
Programs& Current() {
    static Programs* programs = new Programs();
    if (programs->generation != GlGeneration()) {
        for (auto& entry : programs->bySamples) entry.second->Forget();
        programs->bySamples.clear();
        programs->vao = 0;
        programs->generation = GlGeneration();
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        programs->supported = major > 3 || (major == 3 && minor >= 1);
    }
    return *programs;
}

const Shader& ProgramFor(Programs& programs, int samples) {
    std::unique_ptr<Shader>& program = programs.bySamples[samples];
    if (!program) {
        const std::string fragment = "#version 310 es\n#define SAMPLES " + std::to_string(samples) + "\n" + kFragment;
        program = std::make_unique<Shader>("sample resolve x" + std::to_string(samples), kVertex, fragment);
    }
    return *program;
}

}  // namespace

bool SampleResolve::Supported() { return Current().supported; }

void SampleResolve::Draw(GLuint texture, int samples, glm::ivec2 sizePx) {
    Programs& programs = Current();
    const Shader& program = ProgramFor(programs, samples);
    if (programs.vao == 0) glGenVertexArrays(1, &programs.vao);

    GLint oldProgram = 0, oldVao = 0, oldUnit = 0, oldTexture = 0;
    GLint oldViewport[4] = {0, 0, 0, 0};
    GLboolean oldColorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean oldDepthMask = GL_TRUE;
    glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &oldUnit);
    glGetIntegerv(GL_VIEWPORT, oldViewport);
    glGetBooleanv(GL_COLOR_WRITEMASK, oldColorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &oldDepthMask);
    const GLenum switches[] = {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_CULL_FACE,
                               GL_POLYGON_OFFSET_FILL, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_COVERAGE};
    GLboolean wasOn[sizeof switches / sizeof switches[0]];
    for (size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i) {
        wasOn[i] = glIsEnabled(switches[i]);
        glDisable(switches[i]);
    }

    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D_MULTISAMPLE, &oldTexture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    program.Use();
    program.Set("u_samples", 0);
    glBindVertexArray(programs.vao);
    glViewport(0, 0, sizePx.x, sizePx.y);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    // What was bound may have been deleted while in use (it lived on until now): bound again it
    // would be an error, so nothing takes its place then.
    const auto alive = [](GLint name, GLboolean (*is)(GLuint)) {
        return name != 0 && is(static_cast<GLuint>(name)) == GL_TRUE ? static_cast<GLuint>(name) : 0u;
    };
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, alive(oldTexture, glIsTexture));
    glActiveTexture(static_cast<GLenum>(oldUnit));
    glBindVertexArray(alive(oldVao, glIsVertexArray));
    glUseProgram(alive(oldProgram, glIsProgram));
    glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
    glColorMask(oldColorMask[0], oldColorMask[1], oldColorMask[2], oldColorMask[3]);
    glDepthMask(oldDepthMask);
    for (size_t i = 0; i < sizeof switches / sizeof switches[0]; ++i) {
        if (wasOn[i]) glEnable(switches[i]);
    }
}

#else

bool SampleResolve::Supported() { return false; }

void SampleResolve::Draw(GLuint, int, glm::ivec2) {}

#endif

}  // namespace sq
