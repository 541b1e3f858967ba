/*
 * Draws the user interface over the finished picture with OpenGL. The painter builds ImGui draw
 * lists, and this class uploads their vertices and indices and issues the draw calls. Textures
 * travel through ImGui as GL names packed into ImTextureID: the painter's callback and uploadFont
 * put them in, and draw takes them out again. Construction, painting and destruction all need the
 * GL context to be current.
 */
#include "engine/ui/UiGlOverlay.h"

#include <cstdint>

#include "engine/render/Matrix4.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlShaders.h"

namespace ca {

UiGlOverlay::UiGlOverlay()
    : program_("ui", gl::WithHeader(gl::kUiVertex, gl::Dialect::Desktop330, false),
               gl::WithHeader(gl::kUiFragment, gl::Dialect::Desktop330, true)),
      painter_([](const Texture& t) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gl::Upload(t))); },
               [this](ImFontAtlas& atlas) { uploadFont(atlas); }) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers the index buffer, so draw need not bind it again. It does not
  // remember the GL_ARRAY_BUFFER binding, which draw sets itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  // Normalized, so a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
}

UiGlOverlay::~UiGlOverlay() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  if (font_) glDeleteTextures(1, &font_);
}

void UiGlOverlay::uploadFont(ImFontAtlas& atlas) {
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
  // A rebuilt atlas reuses the texture name, so only one font texture has to be deleted at the
  // end.
  if (!font_) glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Must precede drawing: the font's draw commands get their texture from this ID.
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_)));
  // The pixels live on in the texture; the atlas keeps only what drawing needs.
  atlas.ClearTexData();
}

void UiGlOverlay::paint(int width, int height) {
  if (!program_.valid()) return;
  const ImDrawData* data = painter_.build(width, height);
  if (data) draw(*data, width, height);
}

void UiGlOverlay::draw(const ImDrawData& data, int width, int height) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha is blended with a source factor of one so that coverage adds up: 0.5 drawn over 0.5
  // leaves 0.75, where the colour factors would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glUseProgram(program_.id());
  // ImGui's space: origin at the top left, y down.
  Matrix4 projection = Matrix4::Orthographic(0, static_cast<float>(width), static_cast<float>(height), 0, -1, 1);
  glUniformMatrix4fv(program_.uniform("uProjection"), 1, GL_FALSE, projection.data());
  glUniform1i(program_.uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    // Each list replaces the buffers' contents, so its commands must be drawn before the next list
    // is uploaded.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)), list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)), list->IdxBuffer.Data,
                 GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;  // we add none
      ImVec4 clip = cmd.ClipRect;
      // An empty clip shows nothing, and a negative width or height would be a GL error in
      // glScissor.
      if (clip.z <= clip.x || clip.w <= clip.y) continue;
      // ImGui measures from the top, glScissor from the bottom. At height 720, a clip from 100
      // down to 300 starts at 420 and is 200 high.
      glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(static_cast<float>(height) - clip.w),
                static_cast<GLsizei>(clip.z - clip.x), static_cast<GLsizei>(clip.w - clip.y));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      // Indices count from the command's own first vertex, so VtxOffset is added as the base.
      // IdxOffset counts indices and is turned into bytes here.
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)), static_cast<GLint>(cmd.VtxOffset));
    }
  }
  glBindVertexArray(0);
  // A scissor left on would also limit later clears. Depth testing and culling stay off after
  // this, so later drawing that needs them must enable them.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace ca
