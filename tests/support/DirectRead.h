#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "core/nrbf/NrbfError.h"
#include "core/save/RecordReader.h"
#include "core/save/SaveCodec.h"

// What the direct reader makes of a file next to the graph reader: it leaves
// the file to it, or reads the record the graph reader reads. Records are
// compared as the bytes they write, so NaNs compare equal.
enum class DirectRead { Declined, Same, Differs };

template <class T>
DirectRead ReadDirectly(std::span<const uint8_t> bytes) {
  using ca::save::SaveCodec;
  std::optional<T> direct = ca::save::RecordReader::Read<T>(bytes);
  if (!direct) return DirectRead::Declined;
  try {
    T viaGraph = SaveCodec::Decode<T>(SaveCodec::Parse(bytes));
    return SaveCodec::Encode(*direct) == SaveCodec::Encode(viaGraph) ? DirectRead::Same : DirectRead::Differs;
  } catch (const ca::nrbf::NrbfError&) {
    return DirectRead::Differs;  // read directly what the graph reader refuses
  }
}
