#pragma once
#include <algorithm>
#include <vector>

namespace ca {

// The live components of one type, in the order they went live, so a backend
// walks them without searching the scene. Components add themselves in
// OnEnable and leave in OnDisable (and, to be safe, when destroyed).
template <class T>
class LiveList {
 public:
  static const std::vector<T*>& items() { return list(); }
  static void add(T* item) { list().push_back(item); }
  static void remove(T* item) {
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), item), l.end());
  }

 private:
  static std::vector<T*>& list() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace ca
