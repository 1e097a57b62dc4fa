#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/path/VertexPath.h"

namespace sq {

/// The scene's editable path: control points in the object's local space, made into a smooth
/// vertex path. Scene fields: `points` (list of 3-vectors), `closed` (bool), `spacing` (units).
/// The path is built when first asked for or at the creation step, whichever comes first, so
/// other components can use it in their own creation step or first frame in any scene order.
/// Change it through the setters: the fields are read at that build and by each setter.
class PathCreator : public Component {
public:
    static constexpr const char* kTypeName = "PathCreator";
    static void Describe(TypeBuilder<PathCreator>& t);

    /// Raised once after each SetPoints, SetClosed or SetSpacing that is taken, with the new
    /// path already built. Moving the object does not raise it (path() simply follows).
    Event<> pathUpdated;

    /// The path in world space; follows the object's transform (rebuilt on the first query after
    /// it moved). The reference stays valid for the component's life; its contents change.
    const VertexPath& path() const;
    /// The path in the object's local space, where the control points are.
    const VertexPath& localPath() const;

    /// Control points in local space.
    const std::vector<Vec3>& points() const { return points_; }
    bool closed() const { return closed_; }
    /// Units between samples asked for (see VertexPath::capped for when it is widened).
    float spacing() const { return spacing_; }

    /// Replaces the control points, rebuilds, raises pathUpdated. Refused with an error (nothing
    /// changes) when a point is not finite.
    bool SetPoints(std::vector<Vec3> points);
    /// Makes the path a closed loop or open, rebuilds, raises pathUpdated.
    void SetClosed(bool closed);
    /// Sets the spacing, rebuilds, raises pathUpdated. Refused with an error unless above 0.
    bool SetSpacing(float spacing);

    void OnCreate() override;

private:
    void Build() const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    float spacing_ = VertexPath::kDefaultSpacing;

    // Built on demand from const queries, hence mutable.
    mutable VertexPath local_;
    mutable VertexPath world_;
    mutable Mat4 worldMatrix_{1.f};
    mutable bool built_ = false;
    mutable bool worldFresh_ = false;
    mutable bool warnedCap_ = false;
};

}  // namespace sq
