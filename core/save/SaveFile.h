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

  // Reads a regular file whole. Anything else there (a FIFO, a device, a
  // folder) is an error at once, without waiting on it.
  static std::vector<uint8_t> Read(const std::filesystem::path& file);
  // Writes "<file>.tmp", flushes it to the disk and renames it over `file`,
  // so a crash at any point leaves the old file or the new one, whole. On
  // failure the old file is untouched and the temporary file removed. Whatever
  // is at "<file>.tmp" beforehand is removed, never written through, and
  // bytes the reader would refuse are refused here.
  static void Write(const std::filesystem::path& file, std::span<const uint8_t> bytes);
  // Throws the reader's error when `size` bytes are more than a save file can be.
  static void CheckSize(const std::filesystem::path& file, uint64_t size);
  // Removes a temporary file a killed save left behind; true when there was one.
  static bool RemoveStaleTemporary(const std::filesystem::path& file);
  // Renames `file` to "<file>.unreadable" (or "<file>.unreadable-2", ...) and returns the new path.
  static std::filesystem::path MoveAside(const std::filesystem::path& file);
};

}  // namespace ca::save
