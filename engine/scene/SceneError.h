#pragma once
#include <stdexcept>

namespace ca {

// A scene or prefab file that cannot be loaded; the message names the file,
// the object path, the setting and what was expected.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace ca
