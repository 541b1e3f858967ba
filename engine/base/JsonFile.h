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

// Reads and parses one JSON file (scenes, prefabs, asset files, the build
// order): one no bigger than kMaxJsonBytes and nested at most kMaxJsonNesting
// deep. Every failure names the file and the place in it.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);
inline constexpr size_t kMaxJsonBytes = 64u << 20;  // the biggest generated scene file takes a few hundred kilobytes
inline constexpr size_t kMaxJsonNesting = 128;      // objects and arrays; the race scene has 16

}  // namespace ca
