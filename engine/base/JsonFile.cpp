#include "engine/base/JsonFile.h"

#include <fstream>

namespace ca {

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw JsonFileError(file.string() + ": cannot be opened");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw JsonFileError(file.string() + ": not valid JSON: " + e.what());
  }
}

}  // namespace ca
