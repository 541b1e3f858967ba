#pragma once
#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace ca {

// A JSON file that cannot be read; the message names the file.
class JsonFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and parses one JSON file (scenes, prefabs, asset files, the build order).
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

}  // namespace ca
