#pragma once
#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/object/Asset.h"
#include "engine/object/Ref.h"
#include "engine/object/Schema.h"

namespace ca {

// How a setting of type T is read from a scene file, written to a state dump
// and remapped when its component is cloned. Reading throws FieldError with
// what was expected.
template <class T, class Enable = void>
struct FieldTraits;

// The names of an enumeration's members, in value order from 0; specialise
// with CA_ENUM_NAMES.
template <class E>
struct EnumNames;

std::string DescribeJson(const json& j);
std::string PathOf(const GameObject& object);
std::string PathOfOwner(const Component* component);
Component* FindComponentOn(GameObject& object, bool (*matches)(Component*));

template <>
struct FieldTraits<bool> {
  static void read(const json& j, bool& v, ReadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + DescribeJson(j));
    v = j.get<bool>();
  }
  static json write(bool v) { return v; }
  static void remap(bool&, const RemapTable&) {}
};

template <>
struct FieldTraits<int> {
  static void read(const json& j, int& v, ReadContext&);
  static json write(int v) { return v; }
  static void remap(int&, const RemapTable&) {}
};

// A JSON number as a float; one beyond the float's range is a FieldError.
float ToFloat(const json& j, const char* what);

// The range a number setting must lie in: min < v (or min <= v) and v <= max.
struct Limits {
  float min, max;
  bool aboveMin = false;  // min itself is out
};
// Throws a FieldError naming the range unless every one of the n values lies in it.
void CheckLimits(const float* values, size_t n, Limits limits);

template <>
struct FieldTraits<float> {
  static void read(const json& j, float& v, ReadContext&) {
    if (!j.is_number()) throw FieldError("expected a number, got " + DescribeJson(j));
    v = ToFloat(j, "a number");
  }
  static json write(float v) { return v; }
  static void remap(float&, const RemapTable&) {}
};

template <>
struct FieldTraits<std::string> {
  static void read(const json& j, std::string& v, ReadContext&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + DescribeJson(j));
    v = j.get<std::string>();
  }
  static json write(const std::string& v) { return v; }
  static void remap(std::string&, const RemapTable&) {}
};

// Reads an array of exactly n numbers (n..m when the tail has defaults).
void ReadNumbers(const json& j, float* out, size_t minCount, size_t maxCount, const char* what);

template <>
struct FieldTraits<Vector2> {
  static void read(const json& j, Vector2& v, ReadContext&) { ReadNumbers(j, &v.x, 2, 2, "[x, y]"); }
  static json write(Vector2 v) { return json::array({v.x, v.y}); }
  static void remap(Vector2&, const RemapTable&) {}
};

template <>
struct FieldTraits<Vector3> {
  static void read(const json& j, Vector3& v, ReadContext&) { ReadNumbers(j, &v.x, 3, 3, "[x, y, z]"); }
  static json write(Vector3 v) { return json::array({v.x, v.y, v.z}); }
  static void remap(Vector3&, const RemapTable&) {}
};

template <>
struct FieldTraits<Vector4> {
  static void read(const json& j, Vector4& v, ReadContext&) { ReadNumbers(j, &v.x, 4, 4, "[x, y, z, w]"); }
  static json write(Vector4 v) { return json::array({v.x, v.y, v.z, v.w}); }
  static void remap(Vector4&, const RemapTable&) {}
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
  static void read(const json& j, Quaternion& q, ReadContext&) {
    Vector3 e;
    ReadNumbers(j, &e.x, 3, 3, "Euler angles [x, y, z] in degrees");
    q = Quaternion::Euler(e);
  }
  static json write(Quaternion q) { return FieldTraits<Vector3>::write(q.eulerAngles()); }
  static void remap(Quaternion&, const RemapTable&) {}
};

// Colours are [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb[aa]".
template <>
struct FieldTraits<Color> {
  static void read(const json& j, Color& c, ReadContext&);
  static json write(Color c) { return json::array({c.r, c.g, c.b, c.a}); }
  static void remap(Color&, const RemapTable&) {}
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const json& j, E& v, ReadContext&) {
    const auto& names = EnumNames<E>::names;
    if (j.is_string()) {
      for (size_t i = 0; i < std::size(names); ++i)
        if (j.get<std::string>() == names[i]) {
          v = static_cast<E>(i);
          return;
        }
    }
    std::string expected = "one of";
    for (const char* n : names) expected += std::string(" ") + n;
    throw FieldError("expected " + expected + ", got " + DescribeJson(j));
  }
  static json write(E v) {
    const auto& names = EnumNames<E>::names;
    size_t i = static_cast<size_t>(v);
    return i < std::size(names) ? json(names[i]) : json(static_cast<int>(v));
  }
  static void remap(E&, const RemapTable&) {}
};

// References are object paths; a component reference names the object and
// takes its first component of the field's type. null is an unset reference.
template <>
struct FieldTraits<Ref<GameObject>> {
  static void read(const json& j, Ref<GameObject>& v, ReadContext& ctx);
  static json write(const Ref<GameObject>& v);
  static void remap(Ref<GameObject>& v, const RemapTable& table);
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
  static void read(const json& j, Ref<T>& v, ReadContext& ctx) {
    Ref<GameObject> object;
    FieldTraits<Ref<GameObject>>::read(j, object, ctx);
    if (!object) {
      v = nullptr;
      return;
    }
    Component* c = FindComponentOn(*object.get(), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
    if (!c) throw FieldError("expected an object with a " + std::string(T::TypeName) + ", \"" + PathOf(*object.get()) + "\" has none");
    v = static_cast<T*>(c);
  }
  static json write(const Ref<T>& v) {
    if (!v) return nullptr;
    return PathOfOwner(v.get());
  }
  static void remap(Ref<T>& v, const RemapTable& table) {
    if (Object* n = table.find(v.id())) v = static_cast<T*>(n);
  }
};

template <class A>
struct FieldTraits<Asset<A>> {
  static void read(const json& j, Asset<A>& v, ReadContext&) {
    if (j.is_null()) {
      v = {};
      return;
    }
    if (!j.is_string()) throw FieldError("expected an asset name, got " + DescribeJson(j));
    if (!AssetLoader<A>::function()) throw FieldError("no assets of this kind can be loaded here");
    v = AssetLoader<A>::Load(j.get<std::string>());
    if (!v) throw FieldError("expected a known asset name, got " + DescribeJson(j));
  }
  static json write(const Asset<A>& v) { return v ? json(v.name()) : json(nullptr); }
  static void remap(Asset<A>&, const RemapTable&) {}
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void read(const json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected an array, got " + DescribeJson(j));
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::read(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("entry " + std::to_string(i) + ": " + e.what());
      }
    }
    v = std::move(out);
  }
  static json write(const std::vector<T>& v) {
    json out = json::array();
    for (const T& e : v) out.push_back(FieldTraits<T>::write(e));
    return out;
  }
  static void remap(std::vector<T>& v, const RemapTable& table) {
    for (T& e : v) FieldTraits<T>::remap(e, table);
  }
};

// A fixed-size table reads up to N entries; the rest keep their default value.
template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static void read(const json& j, std::array<T, N>& v, ReadContext& ctx) {
    if (!j.is_array() || j.size() > N)
      throw FieldError("expected an array of at most " + std::to_string(N) + " entries, got " + DescribeJson(j));
    std::array<T, N> out{};
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        FieldTraits<T>::read(j[i], out[i], ctx);
      } catch (const FieldError& e) {
        throw FieldError("entry " + std::to_string(i) + ": " + e.what());
      }
    }
    v = out;
  }
  static json write(const std::array<T, N>& v) {
    json out = json::array();
    for (const T& e : v) out.push_back(FieldTraits<T>::write(e));
    return out;
  }
  static void remap(std::array<T, N>& v, const RemapTable& table) {
    for (T& e : v) FieldTraits<T>::remap(e, table);
  }
};

}  // namespace ca

#define CA_ENUM_NAMES(E, ...)                      \
  template <>                                      \
  struct ca::EnumNames<E> {                        \
    static constexpr const char* names[] = {__VA_ARGS__}; \
  };
