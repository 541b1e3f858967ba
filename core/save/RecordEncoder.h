#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/nrbf/NrbfWriter.h"
#include "core/save/RecordTraits.h"

namespace ca::save {

// Writes a record the way the .NET BinaryFormatter writes the same objects:
// the root, then the objects it refers to breadth first, each numbered when
// first referred to; the game library announced before its first class;
// each class described in full at its first object and referred to after;
// strings inline at first use and referred to after (equal texts are one
// string). A list is written as the list type holds one built by adding its
// items: the capacity it grew to and one change per item.
class RecordEncoder {
 public:
  RecordEncoder() { pending_.reserve(32); }

  template <class T>
  std::vector<uint8_t> encode(const T& root) {
    int32_t id = nextId_++;
    w_.header(id);
    writeClass(id, root);
    for (size_t next = 0; next < pending_.size(); ++next) {
      Pending p = pending_[next];
      p.write(*this, p.object, p.id);
    }
    w_.end();
    return w_.take();
  }

  // The list type's capacity after adding `count` items one by one: 0, then 4, doubling.
  static int32_t GrownCapacity(size_t count);

 private:
  // An object numbered when first referred to and written after the ones before it.
  struct Pending {
    void (*write)(RecordEncoder&, const void* object, int32_t id);
    const void* object;
    int32_t id;
  };

  template <class T>
  void writeClass(int32_t id, const T& object) {
    announceLibrary();
    describe<&LayoutOf<T>>(id);
    T::Members([&](const char*, auto T::*field) { member(object.*field); });
  }

  void member(int v) { w_.int32(v); }
  void member(bool v) { w_.boolean(v); }
  void member(float v) { w_.single(v); }
  void member(const std::string& s);
  template <class E>
  void member(const std::vector<E>& list) {
    w_.reference(later(&list, [](RecordEncoder& e, const void* o, int32_t id) {
      e.writeList(id, *static_cast<const std::vector<E>*>(o));
    }));
  }

  template <class E>
  void writeList(int32_t id, const std::vector<E>& list) {
    describe<&ListLayoutOf<E>>(id);
    w_.reference(later(&list, [](RecordEncoder& e, const void* o, int32_t id) {
      e.writeArray(id, *static_cast<const std::vector<E>*>(o));
    }));
    auto size = static_cast<int32_t>(list.size());
    w_.int32(size);
    w_.int32(size);
  }

  template <class E>
  void writeArray(int32_t id, const std::vector<E>& list) {
    int32_t capacity = GrownCapacity(list.size());
    if constexpr (std::is_same_v<E, int>) {
      w_.int32Array(id, list, capacity);
    } else {
      w_.classArray(id, capacity, E::ClassName, kGameLibraryId);
      for (const E& e : list)
        w_.reference(later(&e, [](RecordEncoder& enc, const void* o, int32_t id) { enc.writeClass(id, *static_cast<const E*>(o)); }));
      w_.nulls(capacity - static_cast<int32_t>(list.size()));
    }
  }

  int32_t later(const void* object, void (*write)(RecordEncoder&, const void*, int32_t));
  // The class's full description at its first object, a reference to that object after.
  template <const nrbf::ClassLayout& (*Layout)()>
  void describe(int32_t id) {
    describe(id, Layout(), DescriptionOf<Layout>());
  }
  void describe(int32_t id, const nrbf::ClassLayout& layout, std::span<const uint8_t> description);
  void announceLibrary();

  nrbf::NrbfWriter w_;
  int32_t nextId_ = 1;
  bool libraryAnnounced_ = false;
  std::vector<Pending> pending_;
  // Class -> the object that describes it; the file classes are few.
  std::array<std::pair<const nrbf::ClassLayout*, int32_t>, 16> described_{};
  size_t describedCount_ = 0;
  std::map<std::string, int32_t> strings_;  // text -> its string object
  std::optional<std::string> lastString_;   // the last object looked up, when it was a string
};

}  // namespace ca::save
