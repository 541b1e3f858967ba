#pragma once
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/nrbf/NrbfTypes.h"
#include "core/save/RecordDecoder.h"
#include "core/save/RecordTraits.h"

namespace ca::save {

// Reads a record straight from a file's bytes into its fields, without
// building the object graph first, when the file has the layout our writer
// gives it (and the platform's formatter gives a record built the same way):
// one library, the game's; each class described exactly as ours at its first
// object and referred to by that object after; the objects in the order they
// are first referred to, each referred to once; strings inline at their first
// use. It declines (nullopt) anything else, leaving it to the graph reader,
// which reads every other layout and says what is wrong with a damaged file.
// What it accepts, the graph reader accepts too and reads as the same record.
class RecordReader {
 public:
  template <class T>
  static std::optional<T> Read(std::span<const uint8_t> bytes) {
    try {
      RecordReader r(bytes);
      std::optional<T> out(std::in_place);
      r.header();
      r.pending_.push_back({r.lastId_, &ReadClass<T>, &*out, 0});
      r.run();
      return out;
    } catch (const Decline&) {
      return std::nullopt;
    }
  }

 private:
  struct Decline {};
  // An object referred to and not read yet: where it goes and how it is read.
  struct Pending {
    int32_t id;
    void (*read)(RecordReader&, uint8_t tag, const Pending&);
    void* into;
    int32_t size;  // for a list's array: the list's size
  };

  explicit RecordReader(std::span<const uint8_t> bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {
    pending_.reserve(64);
  }

  [[noreturn]] static void decline() { throw Decline{}; }
  void need(size_t n) const {
    if (static_cast<size_t>(end_ - at_) < n) decline();
  }
  uint8_t u8() {
    need(1);
    return *at_++;
  }
  int32_t i32() {
    need(4);
    uint32_t v;
    std::memcpy(&v, at_, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);  // the format is little-endian
    at_ += 4;
    return static_cast<int32_t>(v);
  }
  bool boolean() {
    uint8_t b = u8();
    if (b > 1) decline();
    return b == 1;
  }
  float f32() { return std::bit_cast<float>(i32()); }
  void expectBytes(std::span<const uint8_t> bytes) {
    need(bytes.size());
    if (std::memcmp(at_, bytes.data(), bytes.size()) != 0) decline();
    at_ += bytes.size();
  }
  std::string_view text();
  void header();
  void run();
  void library();
  // The object's class record: its full description, or a reference to the
  // object of this class that gave it.
  void classRecord(uint8_t tag, int32_t id, const nrbf::ClassLayout& layout, std::span<const uint8_t> description);
  // Queues an object first referred to here; its place in the queue.
  size_t later(int32_t id, void* into, void (*read)(RecordReader&, uint8_t, const Pending&));

  template <class T>
  static void ReadClass(RecordReader& r, uint8_t tag, const Pending& p) {
    r.classRecord(tag, p.id, LayoutOf<T>(), DescriptionOf<&LayoutOf<T>>());
    T& out = *static_cast<T*>(p.into);
    T::Members([&](const char*, auto T::*field) { r.member(out.*field); });
  }

  void member(int& v) { v = i32(); }
  void member(bool& v) { v = boolean(); }
  void member(float& v) { v = f32(); }
  void member(std::string& s);
  template <class E>
  void member(std::vector<E>& list) {
    uint8_t tag = u8();
    if (tag == static_cast<uint8_t>(nrbf::RecordType::ObjectNull)) return;  // a null list reads as empty
    if (tag != static_cast<uint8_t>(nrbf::RecordType::MemberReference)) decline();
    later(i32(), &list, &ReadList<E>);
  }

  // The list type's members in its order: its array, its size, its change counter.
  template <class E>
  static void ReadList(RecordReader& r, uint8_t tag, const Pending& p) {
    r.classRecord(tag, p.id, ListLayoutOf<E>(), DescriptionOf<&ListLayoutOf<E>>());
    uint8_t items = r.u8();
    size_t array = SIZE_MAX;
    if (items == static_cast<uint8_t>(nrbf::RecordType::MemberReference)) array = r.later(r.i32(), p.into, &ReadArray<E>);
    else if (items != static_cast<uint8_t>(nrbf::RecordType::ObjectNull)) decline();
    int32_t size = r.i32();
    r.i32();
    if (size < 0 || (array == SIZE_MAX && size != 0)) decline();
    if (array != SIZE_MAX) r.pending_[array].size = size;
  }

  // A list's array: its first `size` elements are the list's, the rest null
  // (zero in an Int32 array).
  template <class E>
  static void ReadArray(RecordReader& r, uint8_t tag, const Pending& p) {
    using nrbf::RecordType;
    auto& list = *static_cast<std::vector<E>*>(p.into);
    if constexpr (std::is_same_v<E, int>) {
      if (tag != static_cast<uint8_t>(RecordType::ArraySinglePrimitive)) decline();
      int32_t length = r.i32();
      if (length < p.size || r.u8() != static_cast<uint8_t>(nrbf::PrimitiveType::Int32)) decline();
      r.need(4 * static_cast<size_t>(length));
      list.resize(static_cast<size_t>(p.size));
      for (int& v : list) v = r.i32();
      r.at_ += 4 * static_cast<size_t>(length - p.size);
    } else {
      if (tag != static_cast<uint8_t>(RecordType::BinaryArray) || r.u8() != 0 || r.i32() != 1) decline();  // single, rank 1
      int32_t length = r.i32();
      if (length < p.size || r.u8() != static_cast<uint8_t>(nrbf::BinaryType::Class) || r.text() != E::ClassName ||
          r.i32() != kGameLibraryId)
        decline();
      r.need(5 * static_cast<size_t>(p.size));  // a reference each
      list.resize(static_cast<size_t>(p.size));
      for (int32_t i = 0; i < length;) {
        uint8_t element = r.u8();
        if (element == static_cast<uint8_t>(RecordType::MemberReference) && i < p.size) {
          r.later(r.i32(), &list[static_cast<size_t>(i++)], &ReadClass<E>);
          continue;
        }
        int32_t nulls;
        if (element == static_cast<uint8_t>(RecordType::ObjectNull)) nulls = 1;
        else if (element == static_cast<uint8_t>(RecordType::ObjectNullMultiple256)) nulls = r.u8();
        else if (element == static_cast<uint8_t>(RecordType::ObjectNullMultiple)) nulls = r.i32();
        else decline();
        if (i < p.size || nulls < 1 || nulls > length - i) decline();
        i += nulls;
      }
    }
  }

  const uint8_t* at_;
  const uint8_t* end_;
  int32_t lastId_ = 0;  // the highest object id met so far: every later new object has a higher one
  bool library_ = false;
  std::vector<Pending> pending_;
  size_t next_ = 0;  // the first of pending_ not read yet
  std::vector<std::pair<int32_t, std::string_view>> strings_;  // by rising id
  std::array<std::pair<int32_t, const nrbf::ClassLayout*>, 16> described_{};  // object -> the class it describes
  size_t describedCount_ = 0;
  size_t textLeft_ = RecordDecoder::kMaxText;
};

}  // namespace ca::save
