#pragma once
#include <filesystem>
#include <istream>
#include <ostream>

namespace ca::save {

// The command-line save tool: a progress or promotion file as JSON (every
// field by its name, lists as arrays), and back.
class SaveTool {
 public:
  static constexpr int kBadInput = 2;
  static constexpr int kWriteFailed = 1;
  // JSON input beyond this is refused unread: a record that fits in a save file is far smaller.
  static constexpr size_t kMaxInput = 64u << 20;

  // Prints `file` as JSON. A missing file or one that is neither kind gets a
  // message on `err` and kBadInput.
  static int Show(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
  // Reads a record as JSON from `in` (a promotion list when it has
  // "PromoListList", else progress) and writes it to `file` crash-safely.
  // Bad JSON, or a record too big for a save file, gets a message and
  // kBadInput, and nothing is written.
  static int Write(const std::filesystem::path& file, std::istream& in, std::ostream& err);
};

}  // namespace ca::save
