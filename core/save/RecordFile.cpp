/*
 * Turns reading and writing a record file into a result and a log line. Load tells an absent file
 * from an unreadable one, and tries to move the latter aside before the caller can save over it.
 */
#include "core/save/RecordFile.h"

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "core/save/SaveCodec.h"
#include "core/save/SaveFile.h"
#include "engine/base/Log.h"

namespace ca::save {

template <class T>
LoadResult RecordFile::Load(const std::filesystem::path& file, T& record) {
  if (SaveFile::RemoveStaleTemporary(file)) Log::Info("removed the temporary file an unfinished save of " + file.string() + " left");
  std::error_code ec;
  // Links are not followed, so a dangling link does not count as Missing; neither does a status
  // error such as denied access, which goes on to the read.
  if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) return LoadResult::Missing;
  std::string why;
  // Whatever goes wrong while reading, the store must end up with a record
  // and the file kept: so every failure, not only the expected kinds, goes
  // the damaged-file way.
  try {
    // Assigned only after decoding succeeds, so a failed decode leaves the caller's record
    // untouched.
    record = SaveCodec::Decode<T>(SaveFile::Read(file));
    return LoadResult::Loaded;
  } catch (const std::exception& e) {
    why = e.what();
  }
  try {
    std::filesystem::path aside = SaveFile::MoveAside(file);
    Log::Error("cannot read " + file.string() + " (" + why + "); kept it as " + aside.string() + " and starting afresh");
  } catch (const SaveFileError& e) {
    Log::Error("cannot read " + file.string() + " (" + why + ") and " + e.what() + "; starting afresh");
  }
  return LoadResult::Unreadable;
}

template <class T>
bool RecordFile::Save(const std::filesystem::path& file, const T& record) {
  try {
    SaveFile::Write(file, SaveCodec::Encode(record));
    return true;
  } catch (const SaveFileError& e) {
    // Only SaveFileError becomes false; others, such as bad_alloc while encoding, reach the
    // caller.
    Log::Error(std::string("saving failed, the previous file is kept: ") + e.what());
    return false;
  }
}

// The header only declares these templates, so another record type needs its own pair here to
// link.
template LoadResult RecordFile::Load(const std::filesystem::path&, PlayerDataSerializeable&);
template LoadResult RecordFile::Load(const std::filesystem::path&, PromoDataSrialized&);
template bool RecordFile::Save(const std::filesystem::path&, const PlayerDataSerializeable&);
template bool RecordFile::Save(const std::filesystem::path&, const PromoDataSrialized&);

}  // namespace ca::save
