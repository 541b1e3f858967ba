#pragma once
#include <functional>
#include <string>
#include <unordered_set>

#include <imgui.h>

namespace ca {

class GameObject;
class Image;
class Text;
class Texture;
struct UiFrame;

// Builds Dear ImGui draw lists from the live canvases: images and texts in
// tree order, over the whole target. Needs no graphics context; a backend
// draws the result. The font atlas holds the glyphs the texts use, grown
// (and handed to the backend again) when a text brings new ones.
class UiPainter {
 public:
  // The backend's handle for a texture (sprites), and its upload of the font atlas.
  using TextureHandle = std::function<ImTextureID(const Texture&)>;
  using FontUpload = std::function<void(ImFontAtlas&)>;
  UiPainter(TextureHandle textures, FontUpload uploadFont);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  // Draw data for a target of width × height pixels, valid until the next call.
  ImDrawData* build(int width, int height);
  // Texts that code may show later (a result screen's), whose letters the
  // font holds from the start so that showing them grows it in no frame of
  // play; asked again whenever objects come or go (a scene load).
  void setLaterTexts(std::function<std::string()> texts) { laterTexts_ = std::move(texts); }
  // Whether the CJK font was found (otherwise only Latin letters show).
  bool hasFont() const { return fontFile_.size() > 0; }
  static constexpr float kAtlasPixels = 48.0f;

 private:
  void collectGlyphs();
  void rebuildFont();
  void paintText(const Text& t, const UiFrame& f, float height);
  void paintImage(const Image& img, const UiFrame& f, float height);
  ImU32 colorOf(const GameObject& o, const class Graphic& g) const;

  ImGuiContext* context_ = nullptr;
  TextureHandle textures_;
  FontUpload uploadFont_;
  std::function<std::string()> laterTexts_;
  std::string fontFile_;
  ImFont* font_ = nullptr;
  std::unordered_set<ImWchar> glyphs_;
  ImVector<ImWchar> ranges_;
  bool glyphsChanged_ = true;
  size_t objectsSeen_ = 0;
  ImDrawList* list_ = nullptr;
};

}  // namespace ca
