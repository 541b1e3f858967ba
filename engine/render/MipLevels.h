#pragma once

namespace ca {

class Texture;

// How far, in levels of colour (of 255), a read from the nearest mip level can
// stray from the blend of the two nearest (trilinear filtering), over the
// texture's mip chain of halved levels (each texel the average of four):
// half the largest difference between a level and the next one read at the
// same point. Pictures without sharp detail (soft noise) stray little; stripes,
// lines and checks stray by much of their contrast where the levels change.
// Stops counting once it passes `enough` (after a level).
int NearestMipStray(const Texture& texture, int enough = 255);

}  // namespace ca
