#pragma once
#include <cstdint>

#include <epoxy/gl.h>

#include "engine/base/GpuResource.h"

namespace ca {
class Mesh;
class Texture;
}

namespace ca::gl {

// Which GL context is current: resources made under another (or a destroyed)
// one are remade, and never deleted through a context that did not make them.
class GlContextEpoch {
 public:
  static uint64_t current() { return current_; }
  static void begin() { current_ = ++last_; }
  static void end() { current_ = 0; }

 private:
  static inline uint64_t current_ = 0;
  static inline uint64_t last_ = 0;
};

struct GlMesh : GpuResource {
  uint64_t epoch = 0;
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  float longestEdge = 0;  // of its triangles, in the mesh's units
  ~GlMesh() override;
};

struct GlTexture : GpuResource {
  uint64_t epoch = 0;
  GLuint name = 0;
  unsigned reads = 0;    // kRead* bits
  float cornerCut = -1;  // see CornerCut; below 0 until asked
  ~GlTexture() override;
};

// How a texture is read, as far as the code a driver generates for a draw
// goes (the software rasteriser builds its code for each of these apart).
inline constexpr unsigned kReadPoint = 1;            // nearest texel, no filtering
inline constexpr unsigned kReadRepeat = 2;           // tiles (else clamped)
inline constexpr unsigned kReadNearestLevel = 4;     // one mip level a pixel (else the blend of two)
inline constexpr unsigned kReadAnisotropic = 8;
inline constexpr unsigned kReadOneLevel = 16;        // 1 x 1: no smaller levels
inline constexpr unsigned kReadWidthPowerOfTwo = 32;
inline constexpr unsigned kReadHeightPowerOfTwo = 64;
inline constexpr unsigned kReadSizeBits = kReadOneLevel | kReadWidthPowerOfTwo | kReadHeightPowerOfTwo;

// Points the bound vertex array at the bound buffer laid out as meshes are:
// position, normal, uv, colour (12 floats a vertex, attributes 0..3).
void SetMeshVertexLayout();
constexpr int kFloatsPerVertex = 12;

// The mesh's buffers, uploaded when it changed; null for a mesh whose arrays
// disagree (logged once per change).
const GlMesh* Upload(const Mesh& mesh);
// The texture's GL name, uploaded when it changed.
GLuint Upload(const Texture& texture);
// How the texture is read (kRead* bits), uploaded when it changed.
unsigned Reads(const Texture& texture);
// How much of each corner of a square showing the whole texture (sides 2
// long, read bilinearly from its full-size level, clamped) shows nothing:
// the length cut off each side at each corner, 0 to 1. A soft disc leaves
// about half of each side; a picture that fills its square, all of it.
float CornerCut(const Texture& texture);
// How a texture is read where it is minified: the blend of the two nearest
// mip levels, except on a software rasteriser for a picture whose nearest
// level strays from that blend by no more than kUnseenMipStray levels of
// colour (soft noise, like grass): there the blend's second bilinear read of
// every minified pixel is paid for on the processor, and one level draws it
// alike to the eye.
GLint MinifyingFilter(const Texture& texture, bool software);
inline constexpr int kUnseenMipStray = 4;
// Whether the context draws on the processor (Mesa's llvmpipe and the like):
// there every texture read of every pixel is paid for on the processor.
bool SoftwareRasteriser();
// The most anisotropic filtering textures get from their next upload on (1: none); the driver's limit caps it.
void SetMaxAnisotropy(float most);

}  // namespace ca::gl
