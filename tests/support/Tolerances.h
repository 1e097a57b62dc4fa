#pragma once
// Float noise the tests allow, shared so that alike checks allow alike noise.

namespace sq::test {

/// A few float operations on values near 1: vectors, products, normalising, matrices.
inline constexpr float kVecTolerance = 1e-5f;
/// Angles in degrees after a round trip through a rotation (Euler angles, fields of view).
inline constexpr float kAngleToleranceDeg = 1e-3f;
/// Positions after many frames of small steps or a few sweeps of a path (scene units).
inline constexpr float kPosTolerance = 1e-4f;

}  // namespace sq::test
