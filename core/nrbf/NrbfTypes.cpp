/*
 * Turns the format's type tags into readable text, as error messages need it. The NameOf overloads
 * map a tag to its name, and Describe builds on them to render a whole member type with its class
 * name and library. A tag is a plain byte that can hold a number without an enumerator, so each
 * function has a fallback after its switch and yields some text for any value.
 */
#include "core/nrbf/NrbfTypes.h"

namespace ca::nrbf {

std::string NameOf(RecordType t) {
  switch (t) {
    case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  // Reached for values between or beyond the enumerators: 18 gives "record type 18". The cast is
  // needed because to_string takes no scoped enum.
  return "record type " + std::to_string(static_cast<int>(t));
}

std::string NameOf(BinaryType t) {
  switch (t) {
    case BinaryType::Primitive: return "Primitive";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass: return "SystemClass";
    case BinaryType::Class: return "Class";
    case BinaryType::ObjectArray: return "ObjectArray";
    case BinaryType::StringArray: return "StringArray";
    case BinaryType::PrimitiveArray: return "PrimitiveArray";
  }
  // The kinds run from 0 to 7 without a gap, so only 8 and above end here.
  return "binary type " + std::to_string(static_cast<int>(t));
}

std::string NameOf(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
  }
  // Primitive tags begin at 1 and skip 4, so 0, 4 and anything above 18 end here.
  return "primitive type " + std::to_string(static_cast<int>(t));
}

std::string Describe(const MemberType& t) {
  switch (t.kind) {
    case BinaryType::Primitive: return NameOf(t.primitive);
    // An element tag without a name still gives usable text: 4 becomes "primitive type 4[]".
    case BinaryType::PrimitiveArray: return NameOf(t.primitive) + "[]";
    case BinaryType::SystemClass: return "system class " + t.className;
    // A library id has meaning only within one file, so the same class can show different numbers
    // for different files.
    case BinaryType::Class: return "class " + t.className + " (library " + std::to_string(t.libraryId) + ")";
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::ObjectArray: return "Object[]";
    case BinaryType::StringArray: return "String[]";
  }
  // NameOf has no case for such a kind either, so the result is its number, as in "binary type 9".
  return NameOf(t.kind);
}

}  // namespace ca::nrbf
