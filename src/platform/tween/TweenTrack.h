#pragma once

namespace sq {

/// What a tween moves: reads its start values when the tween starts, and sets its target at an
/// eased progress (0 = start values, 1 = end values). One per tween, owned by it; the kinds live
/// beside what they move (transforms here, widget colours with the UI).
class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    /// Reads the start values (the tween's first advance after its delay).
    virtual void Start() {}
    /// Sets the target at an eased progress.
    virtual void Apply(float eased) = 0;
    /// Asks the memory for what the next Apply reads beyond the track itself (a hint; the tween
    /// phase calls it a little ahead).
    virtual void Prefetch() const {}
};

}  // namespace sq
