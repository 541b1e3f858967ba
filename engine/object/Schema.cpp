/*
 * Holds the process-wide table of component types by name, and the lookups over a type's settings
 * and operations and over the objects of a clone. A lookup that finds nothing returns null instead
 * of throwing.
 */
#include "engine/object/Schema.h"

#include "engine/object/Object.h"

namespace ca {
namespace {

// A function-local static, because types register during static initialisation and may arrive
// before a global in this file would be constructed.
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}

// Index in the high half, generation in the low: index 2, generation 3 gives 0x0000000200000003.
uint64_t key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

void RemapTable::add(const Object& from, Object& to) { map_[key(from.id())] = &to; }

Object* RemapTable::find(ObjectId id) const {
  auto it = map_.find(key(id));
  return it == map_.end() ? nullptr : it->second;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (const OperationInfo& o : operations)
    if (o.name == n) return &o;
  return nullptr;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

void TypeInfo::Register(const TypeInfo& type) { registry()[type.name] = &type; }

std::vector<const TypeInfo*> TypeInfo::All() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, type] : registry()) out.push_back(type);
  return out;
}

}  // namespace ca
