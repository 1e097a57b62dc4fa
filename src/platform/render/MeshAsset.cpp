/*
 * Keeps submeshes on the CPU with their combined bounds, and lets gpu() upload each on first use
 * and again after the GL context changes.
 */
#include "platform/render/MeshAsset.h"

#include "platform/render/GpuMesh.h"

namespace sq {

MeshAsset::MeshAsset(std::string name, std::vector<MeshData> submeshes)
    : name_(std::move(name)), cpu_(std::move(submeshes)) {
    gpu_.resize(cpu_.size());
    bool first = true;
    for (MeshData& m : cpu_) {
        // An empty submesh would add a zero box and stretch the bounds to the origin.
        if (m.positions.empty()) continue;
        m.ComputeBounds();
        const Bounds b = Bounds::FromMinMax(m.boundsMin, m.boundsMax);
        if (first) {
            bounds_ = b;
            first = false;
        } else {
            bounds_.Encapsulate(b);
        }
    }
}

MeshAsset::~MeshAsset() = default;

const GpuMesh& MeshAsset::gpu(size_t i) {
    if (gpu_[i] && gpu_[i]->generation() != GlGeneration()) gpu_[i].reset();  // from an older context
    if (!gpu_[i]) gpu_[i] = std::make_unique<GpuMesh>(cpu_[i]);
    return *gpu_[i];
}

}  // namespace sq
