#pragma once
#include <cstdint>
#include <string>

namespace ca::nrbf {

// Record tags of the MS-NRBF binary serialization format.
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a member's type is described in a class record.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// A member's declared type: the kind plus the primitive, or the class name
// (and, for a game class, its library id).
struct MemberType {
  BinaryType kind = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;
  std::string className;
  int32_t libraryId = 0;

  static MemberType Of(PrimitiveType p) { return {BinaryType::Primitive, p, {}, 0}; }
  static MemberType String() { return {BinaryType::String, PrimitiveType::Null, {}, 0}; }
  static MemberType SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), 0}; }
  static MemberType Class(std::string name, int32_t library) { return {BinaryType::Class, PrimitiveType::Null, std::move(name), library}; }
  static MemberType ArrayOf(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, 0}; }
  bool operator==(const MemberType&) const = default;
};

std::string NameOf(RecordType t);
std::string NameOf(BinaryType t);
std::string NameOf(PrimitiveType t);
// "Int32", "String", "class PlayerCar (library 2)", "system class X", "Int32[]", ...
std::string Describe(const MemberType& t);

}  // namespace ca::nrbf
