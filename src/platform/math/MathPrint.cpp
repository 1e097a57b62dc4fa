#include "platform/math/MathPrint.h"

#include <ios>
#include <ostream>

#include "platform/math/Math.h"

namespace {

// Enough digits to tell apart floats that differ in the last place, as test failures need.
constexpr std::streamsize kFloatDigits = 9;

// Prints the values as "(a, b, ...)" with the precision above, leaving the stream's own
// settings as they were.
template <typename... T>
std::ostream& PrintTuple(std::ostream& os, const T&... values) {
    const std::streamsize oldPrecision = os.precision(kFloatDigits);
    const char* separator = "";
    os << '(';
    ((os << separator << values, separator = ", "), ...);
    os << ')';
    os.precision(oldPrecision);
    return os;
}

}  // namespace

namespace glm {

std::ostream& operator<<(std::ostream& os, const vec2& v) {
    return PrintTuple(os, v.x, v.y);
}

std::ostream& operator<<(std::ostream& os, const vec3& v) {
    return PrintTuple(os, v.x, v.y, v.z);
}

std::ostream& operator<<(std::ostream& os, const vec4& v) {
    return PrintTuple(os, v.x, v.y, v.z, v.w);
}

std::ostream& operator<<(std::ostream& os, const ivec2& v) {
    return PrintTuple(os, v.x, v.y);
}

std::ostream& operator<<(std::ostream& os, const quat& q) {
    os << "quat";
    PrintTuple(os, q.w, q.x, q.y, q.z);
    // Euler angles are what a reader can picture; the components are what compare exactly.
    return os << " euler" << sq::ToEuler(q);
}

std::ostream& operator<<(std::ostream& os, const mat4& m) {
    os << "mat4[";
    for (int row = 0; row < 4; ++row) {
        if (row > 0) os << ", ";
        PrintTuple(os, m[0][row], m[1][row], m[2][row], m[3][row]);
    }
    return os << ']';
}

}  // namespace glm

namespace sq {

std::ostream& operator<<(std::ostream& os, const Color& c) {
    os << "Color";
    return PrintTuple(os, c.r, c.g, c.b, c.a);
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    os << "Rect";
    return PrintTuple(os, r.x, r.y, r.width, r.height);
}

std::ostream& operator<<(std::ostream& os, const Plane& p) {
    os << "Plane";
    return PrintTuple(os, p.normal, p.distance);
}

std::ostream& operator<<(std::ostream& os, const Ray& r) {
    os << "Ray";
    return PrintTuple(os, r.origin, r.direction);
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    os << "Bounds";
    return PrintTuple(os, b.center, b.extents);
}

}  // namespace sq
