#pragma once
#include <istream>
#include <optional>
#include <string>

namespace ca {

// Reads `in` to its end, or nothing when it holds more than `limit` bytes: a
// device or a pipe given where a file belongs may never end.
inline std::optional<std::string> ReadAtMost(std::istream& in, size_t limit) {
  std::string text;
  char chunk[1 << 16];
  while (text.size() <= limit && in.read(chunk, sizeof chunk).gcount() > 0) text.append(chunk, static_cast<size_t>(in.gcount()));
  if (text.size() > limit) return std::nullopt;
  return text;
}

}  // namespace ca
