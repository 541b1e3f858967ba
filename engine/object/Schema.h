#pragma once
#include <functional>
#include <map>
#include <unordered_map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ca {

class Component;
class GameObject;
class Object;
struct ObjectId;
using json = nlohmann::json;

// A setting's value does not fit its declared type; the message says what was expected.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What reading a setting needs from whoever reads it (the scene loader).
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // Resolves an object path: absolute from a scene root ("Level1/Start"),
  // or relative to the object being read ("./Body", "../Wheel").
  virtual GameObject* resolvePath(const std::string& path) = 0;
};

// Old object to new object, for Instantiate's remapping of references inside a cloned tree.
class RemapTable {
 public:
  void add(const Object& from, Object& to);
  // The clone of `id`, or null when `id` is outside the cloned tree.
  Object* find(ObjectId id) const;

 private:
  std::unordered_map<uint64_t, Object*> map_;
};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const json&, ReadContext&)> read;
  std::function<json(const Component&)> write;
  std::function<void(Component& to, const Component& from)> copy;
  std::function<void(Component&, const RemapTable&)> remap;
};

// A named operation: scene events, invocations and messages call it with an
// optional string argument, converted to the parameter type.
struct OperationInfo {
  std::string name;
  std::function<void(Component&, const std::optional<std::string>&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<Component*()> create;  // null for abstract types
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* field(std::string_view n) const;
  const OperationInfo* operation(std::string_view n) const;

  // Every registered component type, by name.
  static const TypeInfo* Find(std::string_view name);
  static void Register(const TypeInfo& type);
  static std::vector<const TypeInfo*> All();
};

}  // namespace ca
