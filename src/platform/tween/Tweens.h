#pragma once
// Starting tweens: one function per kind, each returning a fluent handle, e.g.
//   Tweens::Scale(icon, Vec3(1.2f), 0.05f).SetEase(Ease::OutExpo).SetLoops(2, LoopType::Yoyo);
//   Tweens::Sequence().AppendInterval(0.5f).AppendCallback(Callback<>::Bind(this, &Popup::Show));
// Start values are read when a tween starts (its first advance after the delay), so a tween
// from "where it is now" follows whatever moved the target meanwhile. The tweens of a widget's
// colour are the UI's (platform/ui/GraphicTweens.h).
#include <vector>

#include "platform/core/Callback.h"
#include "platform/math/Math.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSequence.h"

namespace sq {

class Component;
class Scene;
class SceneObject;

/// How a path tween samples and follows its curve.
struct PathOptions {
    /// Straight pieces between neighbouring points of the curve (at least 1).
    int samplesPerSegment = 10;
    /// Turns the object (its local rotation) to face along the path as it moves.
    bool lookAlongPath = false;
};

namespace Tweens {

/// An object's local scale.
Tween Scale(SceneObject& object, Vec3 to, float duration);
/// An object's local rotation, the shortest way to the Euler angles (degrees).
Tween Rotate(SceneObject& object, Vec3 eulerTo, float duration);
/// An object's local rotation, the shortest way to a rotation.
Tween Rotate(SceneObject& object, Quat to, float duration);
/// An object's world rotation, the shortest way to the Euler angles (degrees).
Tween RotateWorld(SceneObject& object, Vec3 eulerTo, float duration);
/// An object's world rotation, the shortest way to a rotation.
Tween RotateWorld(SceneObject& object, Quat to, float duration);
/// An object's local position, in a straight line.
Tween MoveLocal(SceneObject& object, Vec3 to, float duration);
/// An object's local position along a Catmull-Rom curve from where it is through the points,
/// at constant speed along the sampled curve; it ends on the last point.
Tween LocalPath(SceneObject& object, std::vector<Vec3> points, float duration,
                PathOptions options = {});
/// A number handed to a setter; the tween belongs to (and dies with) `owner`.
Tween Value(Component& owner, float from, float to, float duration, Callback<float> setter);
/// An empty sequence in a scene, to fill with intervals and callbacks.
TweenSequence Sequence(Scene& scene);
/// An empty sequence in the current scene (an empty handle, with an error, if there is none).
TweenSequence Sequence();

/// Stops every tween on the object or a component of it, at once; `complete` jumps them to their
/// end values and runs their completion callbacks. Returns how many were stopped.
int Kill(SceneObject& target, bool complete = false);
/// True when a tween is running (or waiting) on the object or a component of it.
bool IsTweening(const SceneObject& target);

}  // namespace Tweens
}  // namespace sq
