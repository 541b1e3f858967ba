#pragma once
#include <filesystem>
#include <vector>

#include "engine/base/EngineSystem.h"

namespace ca {

// Something drawn over the scene each frame (the user interface).
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  // Draws into the bound target of `width` × `height` pixels.
  virtual void paint(int width, int height) = 0;
};

// Draws the scene each frame (the engine's render hook).
class Renderer : public EngineSystem {
 public:
  int rank() const override { return SystemRank::Renderer; }
  void addOverlay(RenderOverlay* overlay) { overlays_.push_back(overlay); }
  void removeOverlay(RenderOverlay* overlay) { std::erase(overlays_, overlay); }

 protected:
  std::vector<RenderOverlay*> overlays_;
};

// Draws nothing: the renderer of headless runs.
class NullRenderer final : public Renderer {};

}  // namespace ca
