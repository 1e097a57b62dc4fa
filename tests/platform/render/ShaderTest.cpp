/*
 * Builds small GLSL ES programs to check what a failed build reports and whether the setters reach
 * the program. One working vertex and fragment pair is the base, and the broken sources are edited
 * copies of it, so a single step fails in each case. The setter test reads the values back with
 * raw GL calls instead of asking the wrapper.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/Shader.h"

namespace sq {
namespace {

using ::testing::HasSubstr;

// The version directive has to be on the first line of the source, so the text starts right after
// the opening parenthesis.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
out vec3 v_tint;
void main() { v_tint = a_position; gl_Position = u_mvp * vec4(a_position, 1.0); }
)";
// Both uniforms feed the output; a driver may drop unused ones, and their location would then be
// -1.
const char* const kFragment = R"(#version 300 es
precision highp float;
in vec3 v_tint;
uniform vec4 u_color;
uniform float u_gain;
out vec4 o_color;
void main() { o_color = u_color * u_gain + vec4(v_tint, 0.0); }
)";

class ShaderTest : public test::GlTest {};

TEST_F(ShaderTest, FailuresNameTheShaderTheStageAndTheDriversLog) {
    struct Case {
        const char* label;
        std::string vertex, fragment;
        std::string stage;     // which step failed, in the message
        std::string fromLog;   // a word only the driver's log would contain
    };
    // The edits search for exact text and replace a fixed number of characters, 16 here and 11
    // below, so changes to the base sources must be matched here. A search that finds nothing
    // makes replace throw.
    const std::string brokenFragment = std::string(kFragment).replace(
        std::string(kFragment).find("u_color * u_gain"), 16, "u_color * undeclaredGain");
    const std::string brokenVertex = std::string(kVertex).replace(
        std::string(kVertex).find("a_position;\nuniform"), 11, "a_position");  // drops a ';'
    // A fragment input no vertex output feeds only shows up when the stages are linked.
    std::string unfedFragment = kFragment;
    // Renames the declaration and the use together, so the fragment stage still compiles by
    // itself. The loop ends because the new name does not contain the old one.
    for (size_t at; (at = unfedFragment.find("v_tint")) != std::string::npos;) {
        unfedFragment.replace(at, 6, "v_unfed");
    }
    // A missing semicolon gives the log no telling identifier to quote, so the vertex case looks
    // just for the word error.
    const Case cases[] = {
        {"fragment", kVertex, brokenFragment, "fragment stage failed to compile", "undeclaredGain"},
        {"vertex", brokenVertex, kFragment, "vertex stage failed to compile", "error"},
        {"link", kVertex, unfedFragment, "failed to link", "v_unfed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            Shader shader(std::string("broken ") + c.label, c.vertex, c.fragment);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("'broken ") + c.label + "'"));
            EXPECT_THAT(e.what(), HasSubstr(c.stage));
            EXPECT_THAT(e.what(), HasSubstr(c.fromLog));
        }
    }
}

TEST_F(ShaderTest, SettersReachTheCachedUniforms) {
    Shader shader("ok", kVertex, kFragment);
    // Plain uniform calls write to the program in use, so this comes before the setters.
    shader.Use();
    EXPECT_GE(shader.Location("u_color"), 0);
    EXPECT_EQ(shader.Location("u_color"), shader.Location("u_color"));
    EXPECT_EQ(shader.Location("u_absent"), -1);

    shader.Set("u_color", glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    shader.Set("u_gain", 3.5f);
    shader.Set("u_absent", 1.0f);  // harmless, as in GL
    glm::vec4 color(0.0f);
    float gain = 0.0f;
    glGetUniformfv(shader.Program(), shader.Location("u_color"), &color.x);
    glGetUniformfv(shader.Program(), shader.Location("u_gain"), &gain);
    // Exact comparison works because these values have exact binary forms.
    EXPECT_EQ(color, glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(gain, 3.5f);
    // GL keeps an error until it is asked for, so this also covers the setter call for the absent
    // uniform.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace sq
