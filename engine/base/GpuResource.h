#pragma once
#include <cstdint>
#include <memory>

namespace ca {

// What a graphics backend keeps for an asset (buffers, texture names). The
// asset owns it, so it goes when the asset goes; `version` tells the backend
// whether the asset changed since the upload.
struct GpuResource {
  virtual ~GpuResource() = default;
  uint64_t version = 0;
};

// The slot an asset keeps its backend data in.
struct GpuSlot {
  mutable std::unique_ptr<GpuResource> resource;
};

}  // namespace ca
