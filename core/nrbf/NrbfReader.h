#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/nrbf/NrbfGraph.h"

namespace ca::nrbf {

// Parses one MS-NRBF object graph from outside bytes. Every length is checked
// against the bytes left before anything is allocated, nesting is limited,
// and anything unknown or malformed throws NrbfError with its byte offset.
class NrbfReader {
 public:
  // The classes a file is expected to hold: they give the member types of
  // records sent without them, and a description identical to a known one
  // is taken as that class without reading it again.
  class KnownClasses {
   public:
    void add(std::shared_ptr<const ClassLayout> layout);
    const ClassLayout* find(std::string_view className) const;
    // The known class whose description `bytes` begin with; `length` is its size.
    const std::shared_ptr<const ClassLayout>* match(std::span<const uint8_t> bytes, bool systemClass, size_t& length) const;

   private:
    struct Known {
      std::shared_ptr<const ClassLayout> layout;
      std::vector<uint8_t> description;
    };
    std::vector<Known> known_;
  };
  static constexpr int kMaxDepth = 32;  // objects written inside objects

  static Graph Read(std::span<const uint8_t> bytes, const KnownClasses& known);
};

}  // namespace ca::nrbf
