#pragma once

// Readable glm values in GoogleTest failure messages (found by argument-dependent lookup).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <ostream>

namespace glm {

inline void PrintTo(const vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const vec4& v, std::ostream* os)
{
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const quat& q, std::ostream* os)
{
    *os << "quat(x " << q.x << ", y " << q.y << ", z " << q.z << ", w " << q.w << ")";
}

} // namespace glm
