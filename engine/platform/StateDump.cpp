/*
 * Holds a registry of named callbacks and runs them all to build one JSON object. Nothing is
 * computed at registration; the work happens inside Collect().
 */
#include "engine/platform/StateDump.h"

#include <map>

#include "engine/base/Log.h"

namespace ca {
namespace {
std::map<std::string, StateDump::Section>& sections() {
  static std::map<std::string, StateDump::Section> s;
  return s;
}
}  // namespace

// Adding a key again replaces its earlier section.
void StateDump::Add(const std::string& key, Section section) { sections()[key] = std::move(section); }

nlohmann::json StateDump::Collect() {
  nlohmann::json out = nlohmann::json::object();
  for (auto& [key, section] : sections()) {
    try {
      out[key] = section();
    } catch (const std::exception& e) {
      Log::Error("state dump section " + key + " failed: " + e.what());
      // A section that throws leaves null under its key, and the remaining sections still run.
      out[key] = nullptr;
    }
  }
  return out;
}

}  // namespace ca
