#pragma once
// Readable glm values in test failures. The math layer prints the float vectors, ivec2, quat and
// mat4 (platform/math/MathPrint.h); the integer vectors that pixel checks compare are added here.
#include <ostream>

#include "platform/math/MathPrint.h"

namespace glm {

/// Prints "(x, y, z)".
inline void PrintTo(const ivec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
/// Prints "(x, y, z, w)".
inline void PrintTo(const ivec4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

}  // namespace glm
