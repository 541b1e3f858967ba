#pragma once
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/PlayerDataSerializeable.h"
#include "core/save/SaveCodec.h"

// Save files of shapes our writer never makes, built by patching one it made.
namespace save_shapes {

inline void PutInt32(std::vector<uint8_t>& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

inline size_t Find(const std::vector<uint8_t>& b, const std::vector<uint8_t>& pattern) {
  auto at = std::search(b.begin(), b.end(), pattern.begin(), pattern.end());
  if (at == b.end()) throw std::logic_error("the save file no longer has the expected layout");
  return static_cast<size_t>(at - b.begin());
}

// A progress file whose car list claims `count` cars, its array that many
// slots, all of them one run of nulls in a single ObjectNullMultiple record:
// a file of a few hundred bytes.
inline std::vector<uint8_t> HugeCarList(int32_t count = 0x7FFFFFFF) {
  ca::PlayerDataSerializeable p;
  p.StarsList = {1, 2, 3};
  std::vector<uint8_t> b = ca::save::SaveCodec::Encode(p);
  // The car list: _items is a reference to object 6, then _size 0.
  size_t size = Find(b, {9, 6, 0, 0, 0}) + 5;
  PutInt32(b, size, count);
  // Object 6: BinaryArray, id 6, single, rank 1, length 0, of class "PlayerCar".
  size_t array = Find(b, {7, 6, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 9, 'P', 'l', 'a', 'y', 'e', 'r', 'C', 'a', 'r'});
  PutInt32(b, array + 10, count);
  size_t elements = array + 25 + 4;  // after the element class's library id
  std::vector<uint8_t> nulls = {14, 0, 0, 0, 0};
  PutInt32(nulls, 1, count);
  b.insert(b.begin() + static_cast<std::ptrdiff_t>(elements), nulls.begin(), nulls.end());
  return b;
}

}  // namespace save_shapes
