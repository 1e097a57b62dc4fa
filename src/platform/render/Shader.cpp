#include "platform/render/Shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

namespace sq {

namespace {

// The reported length counts the closing zero, so 1 means an empty log and 0 means none at all.
// Programs and shaders need different GL calls, hence the flag.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 1) return "(the driver gave no log)";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// The caller owns the returned stage and must delete it. On a compile error the log is read first,
// since deleting the stage would discard it.
GLuint CompileStage(const std::string& shaderName, GLenum stage, const std::string& source) {
    const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
    const GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        throw std::runtime_error("Shader '" + shaderName + "': cannot create the " + stageName +
                                 " stage (is a GL context current?)");
    }
    const char* text = source.c_str();
    // A null length array tells GL that the text ends at its zero byte. GL copies the text during
    // the call, so the pointer need not live longer.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error("Shader '" + shaderName + "': " + stageName +
                                 " stage failed to compile:\n" + log);
    }
    return shader;
}

}  // namespace

Shader::Shader(std::string name, const std::string& vertexSource,
               const std::string& fragmentSource)
    : name_(std::move(name)) {
    const GLuint vertex = CompileStage(name_, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // If the second stage fails, the first must be deleted by hand: the destructor does not run
    // for an object whose constructor throws.
    try {
        fragment = CompileStage(name_, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // The program keeps the compiled stages alive while it needs them.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log is taken while the program still exists, and Release is called explicitly
        // because the throw skips the destructor.
        const std::string log = InfoLog(program_, true);
        Release();
        throw std::runtime_error("Shader '" + name_ + "': failed to link:\n" + log);
    }
}

Shader::~Shader() { Release(); }

// The source is left with program 0, so its destructor deletes nothing and the program has one
// owner.
Shader::Shader(Shader&& other) noexcept
    : name_(std::move(other.name_)),
      program_(std::exchange(other.program_, 0)),
      locations_(std::move(other.locations_)) {}

Shader& Shader::operator=(Shader&& other) noexcept {
    // Without this test, moving an object onto itself would delete its own program.
    if (this != &other) {
        Release();
        name_ = std::move(other.name_);
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

// The cached locations go with the program, because they mean nothing in another one. A second
// call does nothing harmful, as the id is 0 by then.
void Shader::Release() {
    if (program_ != 0) glDeleteProgram(program_);
    program_ = 0;
    locations_.clear();
}

void Shader::Use() const { glUseProgram(program_); }

void Shader::Forget() {
    program_ = 0;
    locations_.clear();
}

// A result of -1 is cached too, so a uniform that the compiler removed is asked for only once. The
// cache is mutable, which lets const setters fill it.
GLint Shader::Location(const std::string& uniform) const {
    const auto found = locations_.find(uniform);
    if (found != locations_.end()) return found->second;
    const GLint location = glGetUniformLocation(program_, uniform.c_str());
    locations_.emplace(uniform, location);
    return location;
}

// Setters by name still cost a string hash per call; code that sets a uniform often can keep the
// location and use the static setters.
void Shader::Set(const std::string& uniform, int value) const { Set(Location(uniform), value); }
void Shader::Set(const std::string& uniform, float value) const { Set(Location(uniform), value); }
void Shader::Set(const std::string& uniform, const glm::vec2& value) const {
    Set(Location(uniform), value);
}
void Shader::Set(const std::string& uniform, const glm::vec3& value) const {
    Set(Location(uniform), value);
}
void Shader::Set(const std::string& uniform, const glm::vec4& value) const {
    Set(Location(uniform), value);
}
void Shader::Set(const std::string& uniform, const glm::mat3& value) const {
    Set(Location(uniform), value);
}
void Shader::Set(const std::string& uniform, const glm::mat4& value) const {
    Set(Location(uniform), value);
}

void Shader::Set(GLint location, int value) { glUniform1i(location, value); }
void Shader::Set(GLint location, float value) { glUniform1f(location, value); }
void Shader::Set(GLint location, const glm::vec2& value) {
    glUniform2fv(location, 1, glm::value_ptr(value));
}
void Shader::Set(GLint location, const glm::vec3& value) {
    glUniform3fv(location, 1, glm::value_ptr(value));
}
void Shader::Set(GLint location, const glm::vec4& value) {
    glUniform4fv(location, 1, glm::value_ptr(value));
}
// GL_FALSE means no transposing: glm stores matrices column by column, just as GL expects.
void Shader::Set(GLint location, const glm::mat3& value) {
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::Set(GLint location, const glm::mat4& value) {
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace sq
