#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/MeshData.h"

namespace sq {

class GpuMesh;

/// A mesh of one or more submeshes (one per material), kept on the CPU and uploaded to the GPU
/// the first time it is drawn. Shared between the renderers that show it.
class MeshAsset {
public:
    MeshAsset(std::string name, std::vector<MeshData> submeshes);
    ~MeshAsset();

    const std::string& name() const { return name_; }
    size_t submeshCount() const { return cpu_.size(); }
    const MeshData& submesh(size_t i) const { return cpu_[i]; }
    /// Bounds of all submeshes, in the mesh's own space.
    const Bounds& bounds() const { return bounds_; }
    /// The GPU copy of a submesh (made on first use; needs a GL context).
    const GpuMesh& gpu(size_t i);

private:
    std::string name_;
    std::vector<MeshData> cpu_;
    std::vector<std::unique_ptr<GpuMesh>> gpu_;
    Bounds bounds_;
};

}  // namespace sq
