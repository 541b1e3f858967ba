#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Ref.h"

namespace ca {

class Behaviour;
struct OperationInfo;

// Delayed and repeating calls of named operations, due in game time.
class InvocationQueue {
 public:
  void add(Behaviour& target, std::string_view operation, float delay, float repeatRate);
  void cancel(const Behaviour& target);
  void cancel(const Behaviour& target, std::string_view operation);
  bool pending(const Behaviour& target, std::string_view operation) const;
  // Calls every invocation that is due, earliest first; each fires at most once a call.
  void runDue();
  void clear() { entries_.clear(); }
  size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    Ref<Behaviour> target;
    const OperationInfo* operation;
    double due;
    float repeatRate;  // < 0: once
    uint64_t order;
    bool cancelled = false;
  };
  std::vector<Entry> entries_;
  uint64_t nextOrder_ = 0;
};

}  // namespace ca
