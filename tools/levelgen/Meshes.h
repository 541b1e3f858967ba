#pragma once
#include <string>

#include "tools/levelgen/Nodes.h"

namespace levelgen {

// A mesh file's text from its lists.
std::string MeshFile(Json vertices, Json normals, Json uv, Json triangles);

// meshes/Wedge.json: the unit ramp. One unit wide (x from -0.5 to 0.5) and
// deep (z from 0 to 1), rising from height 0 at z = 0 to 1 at z = 1. Scaled
// by (width, height, length) it is a ramp whose foot is the object's origin.
// meshes/WedgeUnderDeck.json (`underDeck`): the same for a ramp whose slope a
// deck covers and rails close at the sides, the slope drawn only at its ends.
std::string WedgeMesh(bool underDeck = false);

// meshes/Cube<N>.json: the engine's unit "Cube", face for face (corners,
// normals, texture coordinates and winding alike), with each face that runs
// along z cut across into `strips` equal strips. A long slab scaled from it
// (a ramp's deck, its rails) draws the surface the cube would, in triangles
// short enough for the renderer to work the haze out per vertex.
std::string StripsMesh(int strips);
// How many strips a slab `length` metres long is cut into: the fewest powers
// of two that leave none longer than kStripLength.
int StripsAlong(double length);
inline constexpr double kStripLength = 8.0;

}  // namespace levelgen
