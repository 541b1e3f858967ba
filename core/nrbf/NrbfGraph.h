#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <variant>
#include <vector>

#include "core/nrbf/NrbfTypes.h"

namespace ca::nrbf {

struct Null {};
// Another object of the graph, by id; inline objects are kept as references too.
struct Reference {
  int32_t id = 0;
};
// A primitive the game's files never hold (Int64, Double, ...): its type only.
struct OtherPrimitive {
  PrimitiveType type;
};
using Value = std::variant<Null, bool, int32_t, float, Reference, OtherPrimitive>;

// A class description as a class record sends it; records without member
// types get them from the reader's table of known classes.
struct ClassLayout {
  std::string name;
  int32_t libraryId = 0;  // 0: a system class of the core library
  std::vector<std::string> memberNames;
  std::vector<MemberType> memberTypes;
  bool typesSent = true;
};

struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::pmr::vector<Value> members;  // in the layout's member order
};

struct StringObject {
  std::string text;
};

struct ArrayObject {
  MemberType element;  // Primitive for primitive arrays, else the element class or kind
  int32_t length = 0;
  std::pmr::vector<std::pair<int32_t, Value>> items;  // the non-null elements, by rising index
  Value at(int32_t index) const;
};

struct ObjectRecord {
  size_t offset = 0;  // where its record starts
  std::variant<ClassObject, StringObject, ArrayObject> body;
};

// The objects of a graph by id, kept sorted.
class ObjectTable {
 public:
  ObjectTable() = default;
  // From records in any order; the ids must differ.
  explicit ObjectTable(std::pmr::vector<std::pair<int32_t, ObjectRecord>> records);

  const ObjectRecord* find(int32_t id) const;
  // Throws std::out_of_range for an unknown id.
  const ObjectRecord& at(int32_t id) const;
  ObjectRecord& at(int32_t id);
  // Adds or replaces an object.
  void put(int32_t id, ObjectRecord record);
  size_t size() const { return items_.size(); }

 private:
  void index();

  std::pmr::vector<std::pair<int32_t, ObjectRecord>> items_;
  // For ids that run with few gaps (the usual case): id - first id -> item + 1, 0 for none.
  std::pmr::vector<uint32_t> slots_;
};

// One deserialized object graph, every reference resolved.
struct Graph {
  // Where the reader keeps the containers of its objects: one arena, freed
  // at once. Declared first, so it goes last.
  std::shared_ptr<std::pmr::memory_resource> memory;
  int32_t rootId = 0;
  ObjectTable objects;
  std::map<int32_t, std::string> libraries;

  const ObjectRecord& root() const { return objects.at(rootId); }
};

}  // namespace ca::nrbf
