#pragma once

#include <cstdint>
#include <vector>

namespace ca {

class Texture;

// The next smaller mip level of an RGBA picture, `width` × `height` texels:
// each texel the rounded mean of the 2 × 2 it covers (an odd last row or
// column is left out, as drivers' own filters leave it). Its size is
// max(width / 2, 1) × max(height / 2, 1).
std::vector<uint8_t> HalvedLevel(const uint8_t* rgba, int width, int height);

// How far, in levels of colour (of 255), a read from the nearest mip level can
// stray from the blend of the two nearest (trilinear filtering), over the
// texture's mip chain of halved levels (`HalvedLevel`):
// half the largest difference between a level and the next one read at the
// same point. Pictures without sharp detail (soft noise) stray little; stripes,
// lines and checks stray by much of their contrast where the levels change.
// Stops counting once it passes `enough` (after a level).
int NearestMipStray(const Texture& texture, int enough = 255);

}  // namespace ca
