/*
 * Checks the name in `file`, then has SceneManager build that scene part under the object as it
 * wakes. A bad name is logged and goes no further, and a SceneError from the build is logged here
 * too, so neither leaves Awake as an exception.
 */
#include "engine/scene/LazyChildren.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"

namespace ca {

CA_REGISTER_COMPONENT(LazyChildren)

void LazyChildren::DeclareSchema(SchemaBuilder<LazyChildren>& s) { s.field("file", &LazyChildren::file); }

// Tests each piece between slashes: "Env/Level06" passes, while "a/../b" fails on its dots, and an
// empty name or a trailing slash on an empty piece.
bool LazyChildren::IsPartName(const std::string& name) {
  size_t start = 0;
  while (true) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part.front() == '.' || part.back() == '.') return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

void LazyChildren::Awake() {
  std::string where = "LazyChildren on \"" + gameObject().name + "\": ";
  if (!IsPartName(file)) {
    Log::Error(where + "\"" + file + "\" is not a scene name (letters, digits, _, - and inner dots, joined by /)");
    return;
  }
  try {
    SceneManager::BuildChildren(gameObject(), file);
  } catch (const SceneError& e) {
    Log::Error(where + "scene part \"" + file + "\" was not loaded: " + e.what());
  }
}

}  // namespace ca
