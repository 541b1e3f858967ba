#pragma once
#include <optional>
#include <string>

namespace ca {

// Messages from the platform (ad rewards, the store channel) to an object by
// name and an operation by name, delivered between frames on the main thread.
class NativeMessages {
 public:
  static void Post(std::string objectName, std::string operation, std::optional<std::string> argument = {});
  // Delivers what was posted before this call; unknown receivers are logged.
  static void Deliver();
  static void Clear();
};

}  // namespace ca
