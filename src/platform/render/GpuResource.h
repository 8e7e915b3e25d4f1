#pragma once
// Back-end data kept beside an asset (GPU buffers of a mesh, a texture object), owned by the
// asset so it goes when the last holder lets go. Back ends derive from it; assets never look in.
#include <memory>

namespace render {
class GpuResource {
public:
    virtual ~GpuResource() = default;
};

// The slot an asset keeps its back-end data in. Copying an asset never copies the slot.
class GpuSlot {
public:
    GpuSlot() = default;
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) {
        resource.reset();
        return *this;
    }
    mutable std::unique_ptr<GpuResource> resource;
};
}  // namespace render
