#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

class Mesh;

// The scene's tyre marks: a ring of the newest `maxMarks` mark sections,
// drawn as one mesh of quads in world coordinates by the MeshFilter and
// MeshRenderer on its object (the renderer's material shows darkness through
// the vertex colour's alpha). Each section of a trail is joined to the one
// before it of the same wheel; skid sources on the wheels add them.
class SkidmarkManager final : public Behaviour {
  CA_COMPONENT(SkidmarkManager)
 public:
  struct markSection {
    Vector3 pos;      // centre, already lifted off the ground
    Vector3 normal;   // ground normal
    Vector4 tangent;  // across the track (x, y, z) and 1
    Vector3 posl, posr;  // left and right edge points
    float intensity = 0;  // 0..1: how dark
    int lastIndex = -1;   // number of the trail's previous section, -1 when it starts the trail
  };

  int maxMarks = 1024;        // sections in the ring
  float markWidth = 0.275f;   // metres
  float groundOffset = 0.02f; // metres the mark floats over the ground along its normal

  std::vector<markSection> skidmarks;  // the ring; section n lives in slot n % maxMarks
  int numMarks = 0;      // sections ever added
  bool updated = false;  // a section came since the last mesh rebuild

  // Adds a section at ground point `pos` with the ground `normal`, chained to
  // section `lastIndex` of the same wheel (-1: a new trail). Returns its
  // number, or -1 when nothing was added (a negative intensity).
  int AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex);
  // Whether section `n` joins a quad to its trail's previous section.
  bool drawable(const markSection& s) const;
  Mesh* mesh() const;
  // Rebuilds the mesh if a section came since the last rebuild. LateUpdate
  // does so each frame while something draws.
  void refreshMesh();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void rebuild();
};

}  // namespace ca
