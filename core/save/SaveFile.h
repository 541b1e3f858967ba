#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace ca::save {

// A file that cannot be read, written or moved; the message says which and why.
class SaveFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whole-file reads and crash-safe writes.
class SaveFile {
 public:
  static constexpr size_t kMaxBytes = 1u << 20;  // a record of 300 cars takes 20 KB; a bigger file is not ours

  static std::vector<uint8_t> Read(const std::filesystem::path& file);
  // Writes "<file>.tmp", flushes it to the disk and renames it over `file`,
  // so a crash at any point leaves the old file or the new one, whole. On
  // failure the old file is untouched and the temporary file removed.
  static void Write(const std::filesystem::path& file, std::span<const uint8_t> bytes);
  // Renames `file` to "<file>.unreadable" (or "<file>.unreadable-2", ...) and returns the new path.
  static std::filesystem::path MoveAside(const std::filesystem::path& file);
};

}  // namespace ca::save
