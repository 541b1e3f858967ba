#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace ca::nrbf {

// Bytes that are not the expected MS-NRBF graph: what was wrong and where.
class NrbfError : public std::runtime_error {
 public:
  NrbfError(size_t offset, const std::string& what)
      : std::runtime_error("byte " + std::to_string(offset) + ": " + what), offset_(offset) {}
  size_t offset() const { return offset_; }

 private:
  size_t offset_;
};

}  // namespace ca::nrbf
