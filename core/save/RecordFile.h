#pragma once
#include <filesystem>

namespace ca::save {

// What a store found in its file.
enum class LoadResult { Loaded, Missing, Unreadable };

// A record kept in one save file (PlayerDataSerializeable or PromoDataSrialized).
class RecordFile {
 public:
  // Reads `file` into `record`. A file that exists but does not hold the
  // record is renamed aside (kept, never deleted) and logged as an error.
  // A temporary file an unfinished save left is removed first.
  template <class T>
  static LoadResult Load(const std::filesystem::path& file, T& record);
  // Replaces `file` with the record, crash-safely. A failure is logged as an
  // error and leaves the previous file as it was.
  template <class T>
  static bool Save(const std::filesystem::path& file, const T& record);
};

}  // namespace ca::save
