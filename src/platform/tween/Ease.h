#pragma once

namespace sq {

/// Named ease curves: how a tween's progress (0..1 of its time) maps to the share of the way
/// from its start value to its end value.
enum class Ease {
    Linear,
    OutExpo,
    OutCubic,
    InOutQuart,
    OutQuad,
    InOutSine,
    /// What a tween uses unless told otherwise (out-quad, as in the common tween libraries).
    Default = OutQuad,
};

/// The curve at t: exactly 0 for t <= 0 and exactly 1 for t >= 1.
float EaseAt(Ease ease, float t);

}  // namespace sq
