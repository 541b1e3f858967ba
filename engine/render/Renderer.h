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
  ~Renderer() override { drawing_ -= draws_; }
  int rank() const override { return SystemRank::Renderer; }
  // Whether a renderer that draws is running: work that only shows on screen
  // (mesh rebuilds of marks and the like) can skip itself without one.
  static bool AnyDraws() { return drawing_ > 0; }
  void addOverlay(RenderOverlay* overlay) { overlays_.push_back(overlay); }
  void removeOverlay(RenderOverlay* overlay) { std::erase(overlays_, overlay); }

 protected:
  explicit Renderer(bool draws = true) : draws_(draws) { drawing_ += draws_; }
  std::vector<RenderOverlay*> overlays_;

 private:
  static inline int drawing_ = 0;
  bool draws_;
};

// Draws nothing: the renderer of headless runs.
class NullRenderer final : public Renderer {
 public:
  NullRenderer() : Renderer(false) {}
};

}  // namespace ca
