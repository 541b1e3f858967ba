/*
 * Turns the live canvases into ImGui draw data for one target size. Each build first gathers the
 * characters in use and rebuilds the font atlas if there are new ones; only then does it open an
 * ImGui frame and paint images and texts, in UiLayout's walk order, into the background draw list.
 * Layout has y pointing up and ImGui has it pointing down, so rectangles are flipped just before
 * painting.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include <imgui_internal.h>

#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace ca {

namespace {

// Debian's fonts-wqy-microhei (or its sister) covers Latin and Chinese.
constexpr const char* kFontFiles[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                      "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"};

// Channels are clamped before packing, so a value above 1 saturates and cannot spill into its
// neighbour's bits. 0.5 becomes 128.
ImU32 Pack(Color c) {
  auto b = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Decodes UTF-8; malformed bytes come out as U+FFFD.
template <class F>
void ForEachCodepoint(const std::string& s, F&& f) {
  for (size_t i = 0; i < s.size();) {
    unsigned int c = 0;
    int n = ImTextCharFromUtf8(&c, s.c_str() + i, s.c_str() + s.size());
    if (n <= 0) break;
    f(c);
    i += static_cast<size_t>(n);
  }
}

struct PixelBox {
  float x0, y0, x1, y1;  // ImGui space: y down
};

// Flips y: on a target 100 high, a rectangle at y 10 with height 20 spans 70 to 90 here.
PixelBox ToImGui(const Rect& r, float height) { return {r.x, height - (r.y + r.height), r.x + r.width, height - r.y}; }

}  // namespace

UiPainter::UiPainter(TextureHandle textures, FontUpload uploadFont)
    : textures_(std::move(textures)), uploadFont_(std::move(uploadFont)) {
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // Lets ImGui split a large list into commands with their own vertex offset, which the backend
  // must apply; 16-bit indices alone reach only 65,536 vertices.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  for (const char* f : kFontFiles)
    if (std::filesystem::exists(f)) {
      fontFile_ = f;
      break;
    }
  if (fontFile_.empty())
    Log::Error("no CJK font found (install fonts-wqy-microhei): texts show Latin letters only");
  // Latin, punctuation and the CJK symbols are always there.
  for (ImWchar c = 0x20; c < 0x100; ++c) glyphs_.insert(c);
  for (ImWchar c = 0x2000; c < 0x2070; ++c) glyphs_.insert(c);
  for (ImWchar c = 0x3000; c < 0x3020; ++c) glyphs_.insert(c);
  for (ImWchar c = 0xFF01; c < 0xFF5F; ++c) glyphs_.insert(c);
}

UiPainter::~UiPainter() { ImGui::DestroyContext(context_); }

void UiPainter::collectGlyphs() {
  auto add = [&](const std::string& text) {
    ForEachCodepoint(text, [&](unsigned int c) {
      // Code points beyond 16 bits are skipped. Only a character not yet in the set asks for a
      // rebuild.
      if (c < 0x10000 && glyphs_.insert(static_cast<ImWchar>(c)).second) glyphsChanged_ = true;
    });
  };
  // When objects come or go (a scene load), the hidden panels' texts join too,
  // so opening a popup later needs no new glyphs, and so do the texts code
  // shows later; shown texts are read every frame.
  size_t objects = ObjectStore::current() ? ObjectStore::current()->objectCount() : 0;
  // Searching all objects, hidden ones included, is kept to the frames where the object count
  // differs from the last one seen.
  if (objects != objectsSeen_) {
    objectsSeen_ = objects;
    for (Text* t : GameObject::FindObjectsOfType<Text>(true)) add(t->text);
    if (laterTexts_) add(laterTexts_());
  }
  UiLayout::Walk(UiLayout::ScreenSize(), [&](GameObject& o, const UiFrame&) {
    for (Text* t : o.GetComponents<Text>()) add(t->text);
  });
}

void UiPainter::rebuildFont() {
  glyphsChanged_ = false;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  // Clearing frees the old fonts, so this has to happen before NewFrame, while no draw list is
  // using them.
  atlas.Clear();
  ImFontGlyphRangesBuilder builder;
  for (ImWchar c : glyphs_) builder.AddChar(c);
  ranges_.clear();
  // The atlas keeps only a pointer to the ranges and reads them in Build, so they live in a member
  // and not in a local.
  builder.BuildRanges(&ranges_);
  ImFontConfig cfg;
  cfg.OversampleH = 1;
  cfg.OversampleV = 1;
  cfg.SizePixels = kAtlasPixels;
  font_ = fontFile_.empty() ? nullptr : atlas.AddFontFromFileTTF(fontFile_.c_str(), kAtlasPixels, &cfg, ranges_.Data);
  // Reached when there is no font file or when loading it failed; the painting code relies on
  // font_ being set.
  if (!font_) font_ = atlas.AddFontDefault(&cfg);
  atlas.Build();
  if (uploadFont_) uploadFont_(atlas);
}

ImDrawData* UiPainter::build(int width, int height) {
  ImGui::SetCurrentContext(context_);
  collectGlyphs();
  if (glyphsChanged_) rebuildFont();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // ImGui wants a positive time step; nothing painted here depends on its value.
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  list_ = ImGui::GetBackgroundDrawList();
  float h = static_cast<float>(height);
  UiLayout::Walk({static_cast<float>(width), h}, [&](GameObject& o, const UiFrame& f) {
    for (const auto& c : o.components()) {
      if (auto* img = dynamic_cast<Image*>(c.get()); img && img->shown()) paintImage(*img, f, h);
      if (auto* txt = dynamic_cast<Text*>(c.get()); txt && txt->shown()) paintText(*txt, f, h);
    }
  });
  ImGui::Render();
  return ImGui::GetDrawData();
}

ImU32 UiPainter::colorOf(const GameObject& o, const Graphic& g) const {
  Color c = g.color;
  for (Selectable* s : o.GetComponents<Selectable>())
    if (s->targetGraphic.get() == &g) {
      Color t = s->tint();
      c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
  return Pack(c);
}

void UiPainter::paintText(const Text& t, const UiFrame& f, float height) {
  if (t.text.empty() || t.fontSize <= 0) return;
  Rect r = f.pixels();
  PixelBox box = ToImGui(r, height);
  float size = static_cast<float>(t.fontSize) * f.scale.y;
  // Glyphs are baked at one size and scaled when drawn: with a 48-pixel font, a 24-pixel text has
  // scale 0.5.
  float scale = size / font_->FontSize;
  // A rectangle narrower than the font size wraps at the font size instead.
  float wrap = std::max(r.width, size);
  // Lines: the text's own breaks, then word wrap at the rectangle's width.
  std::vector<std::pair<const char*, const char*>> lines;
  const char* s = t.text.c_str();
  const char* end = s + t.text.size();
  while (s < end) {
    const char* eol = std::find(s, end, '\n');
    const char* p = s;
    // The body runs at least once, so an empty line between two breaks still takes up a row.
    do {
      const char* brk = font_->CalcWordWrapPositionA(scale, p, eol, wrap);
      // Moves on by at least one byte; otherwise a wrap position that makes no progress would loop
      // forever.
      if (brk <= p) brk = p + 1;
      lines.emplace_back(p, brk);
      p = brk;
      while (p < eol && *p == ' ') ++p;
    } while (p < eol);
    s = eol + 1;
  }
  // The loop ends at a trailing break without adding the empty line after it, so "a" plus a break
  // would count one line and not two.
  if (!t.text.empty() && t.text.back() == '\n') lines.emplace_back(end, end);
  int anchor = static_cast<int>(t.alignment);
  // Anchors run left to right, then top to bottom: 5 gives column 2 and row 1, which is
  // right-aligned and vertically centred.
  int column = anchor % 3, row = anchor / 3;
  float total = size * static_cast<float>(lines.size());
  float y = row == 0 ? box.y0 : row == 1 ? (box.y0 + box.y1 - total) * 0.5f : box.y1 - total;
  ImU32 col = colorOf(t.gameObject(), t);
  for (auto [a, b] : lines) {
    float w = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, a, b).x;
    float x = column == 0 ? box.x0 : column == 1 ? (box.x0 + box.x1 - w) * 0.5f : box.x1 - w;
    // Whole-pixel positions keep the glyphs from blurring between pixels.
    list_->AddText(font_, size, ImVec2(std::round(x), std::round(y)), col, a, b);
    y += size;
  }
}

void UiPainter::paintImage(const Image& img, const UiFrame& f, float height) {
  Rect r = f.pixels();
  const Sprite* sprite = img.sprite.get();
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  if (texture && img.preserveAspect) {
    // The proportions are those of the sprite's part of the texture: half the width and the full
    // height of a 256 × 128 texture give 128 / 128 = 1.
    float aspect = texture->width() * (sprite->uvMax.x - sprite->uvMin.x) / (texture->height() * (sprite->uvMax.y - sprite->uvMin.y));
    // A box too wide for the sprite loses width, otherwise height, and the rest is split evenly.
    // Aspect 1 in a 200 × 100 box gives 100 × 100, moved 50 to the right.
    if (r.width / std::max(r.height, 1e-6f) > aspect) {
      float w = r.height * aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    } else {
      float h = r.width / std::max(aspect, 1e-6f);
      r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
  }
  PixelBox box = ToImGui(r, height);
  float fill = img.visibleFill();
  // Also keeps uvAt from dividing by a zero width or height.
  if (fill <= 0 || r.width <= 0 || r.height <= 0) return;
  ImU32 col = colorOf(img.gameObject(), img);
  ImTextureID tex = texture && textures_ ? textures_(*texture) : nullptr;
  bool textured = texture != nullptr;
  Vector2 uvMin = sprite ? sprite->uvMin : Vector2{0, 0}, uvMax = sprite ? sprite->uvMax : Vector2{1, 1};
  // Untextured images sample the font atlas's white pixel, so the vertex colour shows unchanged
  // and no texture switch is needed.
  ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  // Texture coordinates at a point of the box (ImGui space, y down).
  auto uvAt = [&](float x, float y) {
    if (!textured) return white;
    float fx = (x - box.x0) / (box.x1 - box.x0), fy = (y - box.y0) / (box.y1 - box.y0);
    // v is flipped: the top of the box takes uvMax.y.
    return ImVec2(uvMin.x + fx * (uvMax.x - uvMin.x), uvMax.y - fy * (uvMax.y - uvMin.y));
  };
  // Must precede PrimReserve, so that the vertices land in a draw command that uses this texture.
  if (textured) list_->PushTextureID(tex);
  auto quad = [&](float x0, float y0, float x1, float y1) {
    list_->PrimReserve(6, 4);
    list_->PrimRectUV(ImVec2(x0, y0), ImVec2(x1, y1), uvAt(x0, y0), uvAt(x1, y1), col);
  };
  bool filled = img.type == ImageType::Filled;
  if (!filled || img.fillMethod == FillMethod::Horizontal) {
    // A partial fill crops the sprite instead of squeezing it, because uvAt measures against the
    // whole box: at 0.5 from the left, only the sprite's left half shows.
    float w = (box.x1 - box.x0) * fill;
    if (filled && img.fillOrigin == 1)
      quad(box.x1 - w, box.y0, box.x1, box.y1);
    else
      quad(box.x0, box.y0, box.x0 + w, box.y1);
  } else if (img.fillMethod == FillMethod::Vertical) {
    float h = (box.y1 - box.y0) * fill;
    if (img.fillOrigin == 1)
      quad(box.x0, box.y0, box.x1, box.y0 + h);
    else
      quad(box.x0, box.y1 - h, box.x1, box.y1);
  } else {
    // A fan from the centre: the part of the box inside the swept angle.
    float cx = (box.x0 + box.x1) * 0.5f, cy = (box.y0 + box.y1) * 0.5f;
    float hw = (box.x1 - box.x0) * 0.5f, hh = (box.y1 - box.y0) * 0.5f;
    // Negative means anticlockwise. A quarter fill sweeps π/2, in about 32 steps of π/64.
    float sweep = fill * 2 * Mathf::PI * (img.fillClockwise ? 1.0f : -1.0f);
    int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (Mathf::PI / 64))));
    auto edge = [&](float a) {
      float dx = std::sin(a), dy = -std::cos(a);
      // The distance from the centre to the side met first in this direction. A component near
      // zero counts as never meeting its sides, which avoids a division by zero.
      float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : FLT_MAX, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : FLT_MAX);
      return ImVec2(cx + dx * t, cy + dy * t);
    };
    // Screen angles: 0 points up and they grow clockwise; the origin is bottom, right, top or left.
    const float origins[4] = {Mathf::PI, Mathf::PI * 0.5f, 0.0f, Mathf::PI * 1.5f};
    float start = origins[std::clamp(img.fillOrigin, 0, 3)];
    // One centre vertex plus steps + 1 rim points, and three indices per triangle; what is written
    // below must match these counts exactly.
    list_->PrimReserve(steps * 3, steps + 2);
    // Read after PrimReserve, which may restart the index count, and before PrimWriteVtx, which
    // advances it.
    ImDrawIdx base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    list_->PrimWriteVtx(ImVec2(cx, cy), uvAt(cx, cy), col);
    for (int i = 0; i <= steps; ++i) {
      ImVec2 p = edge(start + sweep * static_cast<float>(i) / steps);
      list_->PrimWriteVtx(p, uvAt(p.x, p.y), col);
    }
    for (int i = 0; i < steps; ++i) {
      list_->PrimWriteIdx(base);
      list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
      list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
  }
  if (textured) list_->PopTextureID();
}

}  // namespace ca
