#pragma once
#include <string>

#include "engine/object/Component.h"
#include "engine/object/SchemaBuilder.h"

namespace ca {

// More children of its object, kept in a scene file of their own (`file`, a
// scene name such as "Crash_Arena_Env/Level06") and built when the object
// first wakes: a scene of many courses, one driven at a time, builds only the
// one switched on. Paths in that file start at the roots of the object's
// scene. Placed last on its object, so the object's own components wake first,
// then these children. A file that does not load is logged and adds nothing.
// A copy made by Instantiate before the object woke would build the part under
// itself with paths still naming the original's place: copy woken objects.
class LazyChildren : public Component {
  CA_COMPONENT(LazyChildren)
 public:
  std::string file;

  // Whether `name` stays inside the scenes folder: names joined by "/", each
  // of letters, digits, "_", "-" and inner dots.
  static bool IsPartName(const std::string& name);

  void Awake() override;
};

}  // namespace ca
