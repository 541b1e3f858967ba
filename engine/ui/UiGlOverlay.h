#pragma once
#include <memory>

#include <epoxy/gl.h>

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/ui/UiPainter.h"

namespace ca {

// Draws the user interface over the scene: the painter's draw lists through
// OpenGL. Made and used while the window's context is current.
class UiGlOverlay final : public RenderOverlay {
 public:
  UiGlOverlay();
  ~UiGlOverlay() override;

  void paint(int width, int height) override;
  UiPainter& painter() { return painter_; }

 private:
  void uploadFont(ImFontAtlas& atlas);
  void draw(const ImDrawData& data, int width, int height);

  gl::GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, font_ = 0;
  UiPainter painter_;
};

}  // namespace ca
