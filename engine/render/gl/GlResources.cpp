/*
 * Keeps the GL copies of meshes and textures in step with their engine objects. An upload finds
 * the resource in the object's slot, makes a new one when it belongs to another context epoch, and
 * sends the data again only when the object's version has moved. The reading bits and the corner
 * cut are stored on the same resource, so asking for either uploads first. All of it needs a
 * current context, and the anisotropy limit counts only at the moment a texture is uploaded.
 */
#include "engine/render/gl/GlResources.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/MipLevels.h"
#include "engine/render/Texture.h"

namespace ca::gl {

// GL names are small numbers that each context hands out afresh, so deleting an old context's
// names could destroy live objects of the current one. Names still 0, as in a mesh refused before
// it had buffers, are ignored by GL.
GlMesh::~GlMesh() {
  if (epoch == 0 || epoch != GlContextEpoch::current()) return;
  glDeleteVertexArrays(1, &vao);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ebo);
}

GlTexture::~GlTexture() {
  if (epoch != 0 && epoch == GlContextEpoch::current()) glDeleteTextures(1, &name);
}

namespace {

float maxAnisotropy = 1.0f;

std::string RendererName() {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer ? renderer : "";
}

// Sharper slanted surfaces (the road ahead) where the graphics hardware
// filters anisotropically. A software rasteriser filters on the processor,
// where it costs several times the whole frame: there it is left off.
bool HardwareAnisotropy() {
  bool has = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
             epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
  // The caller keeps the answer in a static, so this is logged at most once.
  if (has && SoftwareRasteriser()) Log::Info("textures: no anisotropic filtering on the software renderer \"" + RendererName() + "\"");
  return has && !SoftwareRasteriser();
}

}  // namespace

// Judged by the driver's name alone: an empty name, as when GL gives none, counts as hardware.
bool SoftwareRasteriser() {
  std::string name = RendererName();
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("Software") != std::string::npos;
}

namespace {

// Whether the bound texture now filters anisotropically.
bool ApplyAnisotropy() {
  if (maxAnisotropy <= 1.0f) return false;
  static const bool has = HardwareAnisotropy();
  if (!has) return false;
  GLfloat limit = 1;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &limit);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::clamp(maxAnisotropy, 1.0f, limit));
  // The amount asked for is above 1 here, so only the driver's limit decides: 16 asked with a
  // limit of 8 sets 8 and returns true, while a limit of 1 leaves plain filtering and returns
  // false.
  return limit > 1.0f;
}

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0, but 96 & 95 leaves 64.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Finds the slot's resource as an R of the current epoch, or puts a fresh one there; a resource of
// another type is replaced too. The fresh one has version 0, which differs from any other version
// and so brings on the upload.
template <class R>
R* Slot(const GpuSlot& slot) {
  auto* r = dynamic_cast<R*>(slot.resource.get());
  if (r && r->epoch != GlContextEpoch::current()) {
    // The destructor sees the old epoch and leaves GL alone; r would dangle after this, hence the
    // null.
    slot.resource.reset();
    r = nullptr;
  }
  if (!r) {
    auto made = std::make_unique<R>();
    made->epoch = GlContextEpoch::current();
    made->version = 0;
    r = made.get();
    slot.resource = std::move(made);
  }
  return r;
}

// Builds and uploads the bound texture's smaller levels below `level0`
// (RGBA rows). A software rasteriser builds them by drawing, which first
// generates the code for it (70-100 ms at the first texture on llvmpipe) and
// then takes about three times our own loop's time: there they are built here.
void UploadSmallerLevels(const uint8_t* level0, int width, int height) {
  static const bool software = SoftwareRasteriser();
  if (!software) {
    glGenerateMipmap(GL_TEXTURE_2D);
    return;
  }
  std::vector<uint8_t> level;
  for (int n = 1; width > 1 || height > 1; ++n) {
    // Takes the size of the level it reads, so width and height are halved only afterwards. An 8 x
    // 2 picture gives 4 x 1, 2 x 1 and 1 x 1 as levels 1 to 3.
    level = HalvedLevel(n == 1 ? level0 : level.data(), width, height);
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  }
}

}  // namespace

void SetMeshVertexLayout() {
  // The sizes must add up to kFloatsPerVertex: the attributes start at floats 0, 3, 6 and 8 of 12.
  // The mesh shaders' locations follow the same order.
  const int sizes[4] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[a]);
  }
}

const GlMesh* Upload(const Mesh& mesh) {
  GlMesh* g = Slot<GlMesh>(mesh.gpu);
  if (g->version == mesh.version()) return g->indexCount > 0 ? g : nullptr;
  // Noted before the check, so a mesh with a problem is not checked and logged again until it
  // changes; its indexCount of 0 keeps the answer null.
  g->version = mesh.version();
  g->indexCount = 0;
  std::string problem;
  if (!mesh.IsConsistent(&problem)) {
    Log::Error("mesh not drawn: " + problem);
    return nullptr;
  }
  size_t n = mesh.vertices().size();
  std::vector<float> data(n * kFloatsPerVertex);
  for (size_t i = 0; i < n; ++i) {
    float* v = &data[i * kFloatsPerVertex];
    Vector3 p = mesh.vertices()[i];
    // Missing arrays get neutral values: white, for one, leaves the material's colour as it is
    // when the shader multiplies the two.
    Vector3 nn = mesh.normals().empty() ? Vector3::up() : mesh.normals()[i];
    Vector2 uv = mesh.uv().empty() ? Vector2{} : mesh.uv()[i];
    Color c = mesh.colors().empty() ? Color::white() : mesh.colors()[i];
    const float values[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    std::copy(values, values + kFloatsPerVertex, v);
  }
  if (!g->vao) {
    glGenVertexArrays(1, &g->vao);
    glGenBuffers(1, &g->vbo);
    glGenBuffers(1, &g->ebo);
  }
  // Bound before the index buffer, since the vertex array records that binding; unbinding it at
  // the end keeps later index buffer bindings out of it.
  glBindVertexArray(g->vao);
  glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  SetMeshVertexLayout();
  const auto& tri = mesh.triangles();
  std::vector<GLuint> indices(tri.begin(), tri.end());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g->indexCount = static_cast<GLsizei>(indices.size());
  // Compared as squares, with one root at the end: sides 3, 4 and 5 give 9, 16 and 25, so 5.
  float longest = 0;
  const auto& v = mesh.vertices();
  for (size_t i = 0; i + 2 < tri.size(); i += 3)
    for (size_t e = 0; e < 3; ++e)
      longest = std::max(longest, (v[static_cast<size_t>(tri[i + e])] - v[static_cast<size_t>(tri[i + (e + 1) % 3])]).sqrMagnitude());
  g->longestEdge = std::sqrt(longest);
  return g->indexCount > 0 ? g : nullptr;
}

// An unchanged texture returns without being bound, while an upload replaces the active unit's
// binding, so callers must bind the name themselves. Filter and wrap modes are read only during an
// upload.
GLuint Upload(const Texture& texture) {
  GlTexture* g = Slot<GlTexture>(texture.gpu);
  if (g->version == texture.version()) return g->name;
  g->version = texture.version();
  g->cornerCut = -1;
  if (!g->name) glGenTextures(1, &g->name);
  glBindTexture(GL_TEXTURE_2D, g->name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texture.pixels().data());
  bool point = texture.filterMode == FilterMode::Point;
  bool repeat = texture.wrapMode == WrapMode::Repeat;
  static const bool software = SoftwareRasteriser();
  UploadSmallerLevels(texture.pixels().data(), texture.width(), texture.height());
  GLint minify = point ? GL_NEAREST : MinifyingFilter(texture, software);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  bool anisotropic = !point && ApplyAnisotropy();
  // A tiling 256 x 128 picture with blended levels and no anisotropy gives 2 + 32 + 64 = 98.
  g->reads = (point ? kReadPoint : 0) | (repeat ? kReadRepeat : 0) | (minify == GL_LINEAR_MIPMAP_NEAREST ? kReadNearestLevel : 0) |
             (anisotropic ? kReadAnisotropic : 0) | (texture.width() == 1 && texture.height() == 1 ? kReadOneLevel : 0) |
             (PowerOfTwo(texture.width()) ? kReadWidthPowerOfTwo : 0) | (PowerOfTwo(texture.height()) ? kReadHeightPowerOfTwo : 0);
  return g->name;
}

unsigned Reads(const Texture& texture) {
  Upload(texture);
  return Slot<GlTexture>(texture.gpu)->reads;
}

float CornerCut(const Texture& texture) {
  Upload(texture);
  GlTexture* g = Slot<GlTexture>(texture.gpu);
  if (g->cornerCut >= 0) return g->cornerCut;
  // The farthest any texel that is not clear lies from the middle, in
  // half-sides, and a texel's diagonal beyond it, as far as a bilinear read
  // reaches: a cut along x + y = d, d that reach times the square root of 2,
  // stays outside it.
  int w = texture.width(), h = texture.height();
  const std::vector<uint8_t>& rgba = texture.pixels();
  float reach = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] > 0) {
        float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
        reach = std::max(reach, std::sqrt(dx * dx + dy * dy));
      }
  reach += std::sqrt(4.0f / static_cast<float>(w * w) + 4.0f / static_cast<float>(h * h));
  // The line x + y = d meets the top side at x = d - 1, which cuts 2 - d off it. A reach of 1 cuts
  // about 0.59; an opaque picture reaches its corners and cuts 0. Above 1, the cuts from two
  // corners would overlap on a side 2 long.
  g->cornerCut = std::clamp(2 - reach * std::sqrt(2.0f), 0.0f, 1.0f);
  return g->cornerCut;
}

GLint MinifyingFilter(const Texture& texture, bool software) {
  // Hardware skips the measuring altogether, as `software` is tested first.
  if (software && NearestMipStray(texture, kUnseenMipStray) <= kUnseenMipStray) return GL_LINEAR_MIPMAP_NEAREST;
  return GL_LINEAR_MIPMAP_LINEAR;
}

void SetMaxAnisotropy(float most) { maxAnisotropy = most; }

}  // namespace ca::gl
