#pragma once
#include <cstddef>
#include <cstdint>

namespace ca::nrbf {

// Whether `n` bytes are well-formed UTF-8: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool ValidUtf8(const uint8_t* s, size_t n);

}  // namespace ca::nrbf
