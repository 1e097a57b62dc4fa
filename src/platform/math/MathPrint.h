#pragma once
// Readable printing of glm and engine math types, mainly for GoogleTest failure messages.
// Every engine math header includes this one, so the printers are seen wherever the types are.
// Do not also include <glm/gtx/io.hpp>: its operators would clash with these.

#include <iosfwd>

#include "platform/math/MathTypes.h"

namespace glm {

// Prints "(x, y)".
std::ostream& operator<<(std::ostream& os, const vec2& v);
// Prints "(x, y, z)".
std::ostream& operator<<(std::ostream& os, const vec3& v);
// Prints "(x, y, z, w)".
std::ostream& operator<<(std::ostream& os, const vec4& v);
// Prints "(x, y)".
std::ostream& operator<<(std::ostream& os, const ivec2& v);
// Prints "quat(w, x, y, z) euler(pitch, yaw, roll)".
std::ostream& operator<<(std::ostream& os, const quat& q);
// Prints the four rows, "mat4[(row0), (row1), (row2), (row3)]".
std::ostream& operator<<(std::ostream& os, const mat4& m);

}  // namespace glm

namespace sq {

struct Color;
struct Rect;
struct Plane;
struct Ray;
struct Bounds;

// Prints "Color(r, g, b, a)".
std::ostream& operator<<(std::ostream& os, const Color& c);
// Prints "Rect(x, y, width, height)".
std::ostream& operator<<(std::ostream& os, const Rect& r);
// Prints "Plane(normal, distance)".
std::ostream& operator<<(std::ostream& os, const Plane& p);
// Prints "Ray(origin, direction)".
std::ostream& operator<<(std::ostream& os, const Ray& r);
// Prints "Bounds(center, extents)".
std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace sq
