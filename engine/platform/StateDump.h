#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ca {

// Sections of the --dump-state JSON that subsystems contribute
// ("MConstants", "playerData", "race", ...), each computed when the dump is made.
class StateDump {
 public:
  using Section = std::function<nlohmann::json()>;
  static void Add(const std::string& key, Section section);
  // Every section, by key.
  static nlohmann::json Collect();
};

}  // namespace ca
