#pragma once

#include <GLES3/gl3.h>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>

namespace sq {

// A linked GLSL ES 3.00 program. Construction throws std::runtime_error carrying the shader's
// name, the failing stage and the driver's info log. Setters act on the program in use: Use() it
// first.
class Shader {
public:
    Shader(std::string name, const std::string& vertexSource, const std::string& fragmentSource);
    ~Shader();
    Shader(Shader&& other) noexcept;
    Shader& operator=(Shader&& other) noexcept;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // Makes this the current program.
    void Use() const;
    // Lets go of the program without deleting it: for a context that is gone, whose names a new
    // context may hand out again.
    void Forget();
    // The name given at construction (shown in errors).
    const std::string& Name() const { return name_; }
    // GL program object.
    GLuint Program() const { return program_; }
    // Uniform location, looked up once and cached; -1 when the program has no such active uniform.
    GLint Location(const std::string& uniform) const;

    // Sets a uniform by name (location cached); unknown names are ignored, as GL does.
    void Set(const std::string& uniform, int value) const;
    void Set(const std::string& uniform, float value) const;
    void Set(const std::string& uniform, const glm::vec2& value) const;
    void Set(const std::string& uniform, const glm::vec3& value) const;
    void Set(const std::string& uniform, const glm::vec4& value) const;
    void Set(const std::string& uniform, const glm::mat3& value) const;
    void Set(const std::string& uniform, const glm::mat4& value) const;

    // Same setters by a location from Location(); -1 is ignored, as GL does.
    static void Set(GLint location, int value);
    static void Set(GLint location, float value);
    static void Set(GLint location, const glm::vec2& value);
    static void Set(GLint location, const glm::vec3& value);
    static void Set(GLint location, const glm::vec4& value);
    static void Set(GLint location, const glm::mat3& value);
    static void Set(GLint location, const glm::mat4& value);

private:
    void Release();

    std::string name_;
    GLuint program_ = 0;
    mutable std::unordered_map<std::string, GLint> locations_;
};

}  // namespace sq
