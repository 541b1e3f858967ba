/*
 * Turns JSON settings into numbers, colours and object references, and references back into paths.
 * Readers check the shape of a value before converting it, so a wrong type becomes a FieldError
 * that quotes the value through DescribeJson.
 */
#include "engine/object/FieldTraits.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/object/GameObject.h"

namespace ca {

std::string DescribeJson(const json& j) {
  std::string s = j.dump();
  // Keeps the quote to 60 characters: 57 of the text and three dots.
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  // Walks up from the parent, putting each name in front: Hand under Arm under Body gives
  // Body/Arm/Hand.
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

std::string PathOfOwner(const Component* component) { return PathOf(component->gameObject()); }

Component* FindComponentOn(GameObject& object, bool (*matches)(Component*)) {
  for (const auto& c : object.components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

void FieldTraits<int>::read(const json& j, int& v, ReadContext&) {
  if (!j.is_number_integer()) {
    // A float with no fraction passes, so 3.0 reads as 3 while 3.5 is refused.
    if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
      v = static_cast<int>(j.get<double>());
      return;
    }
    throw FieldError("expected a whole number, got " + DescribeJson(j));
  }
  v = j.get<int>();
}

float ToFloat(const json& j, const char* what) {
  double d = j.get<double>();
  // Written as a negated comparison so that NaN, which fails every ordering test, is refused as
  // well.
  if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
    throw FieldError(std::string("expected ") + what + " a float can hold, got " + DescribeJson(j));
  return static_cast<float>(d);
}

void CheckLimits(const float* values, size_t n, Limits limits) {
  for (size_t i = 0; i < n; ++i) {
    float v = values[i];
    // Negated so that NaN counts as low. With min 0, a value of 0 fails if aboveMin is set and
    // passes if not.
    bool low = limits.aboveMin ? !(v > limits.min) : !(v >= limits.min);
    if (!low && v <= limits.max) continue;
    std::ostringstream range;
    range << "expected " << (n > 1 ? "numbers " : "a number ") << (limits.aboveMin ? "above " : "from ") << limits.min
          << (limits.aboveMin ? " and at most " : " to ") << limits.max << ", got " << v;
    throw FieldError(range.str());
  }
}

// out needs room for maxCount floats. Entries past the array's length keep what the caller put
// there, and a bad entry throws after earlier ones are written.
void ReadNumbers(const json& j, float* out, size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    throw FieldError(std::string("expected ") + what + ", got " + DescribeJson(j));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError(std::string("expected ") + what + ", got " + DescribeJson(j));
    out[i] = ToFloat(j[i], what);
  }
}

void FieldTraits<Color>::read(const json& j, Color& c, ReadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Two digits give one channel: in "#ff8000" the pair at 3 is 80, so 128 / 255, about 0.5. It
    // runs only after the digit check below, so stoi meets nothing but hex digits.
    auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) throw FieldError("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + DescribeJson(j));
    c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    return;
  }
  // Alpha starts at 1, so three numbers give an opaque colour.
  float v[4] = {1, 1, 1, 1};
  ReadNumbers(j, v, 3, 4, "a colour [r, g, b] or [r, g, b, a]");
  c = {v[0], v[1], v[2], v[3]};
}

void FieldTraits<Ref<GameObject>>::read(const json& j, Ref<GameObject>& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) throw FieldError("expected an object path or null, got " + DescribeJson(j));
  GameObject* o = ctx.resolvePath(j.get<std::string>());
  if (!o) throw FieldError("expected an existing object, no object at path " + DescribeJson(j));
  v = o;
}

json FieldTraits<Ref<GameObject>>::write(const Ref<GameObject>& v) { return v ? json(PathOf(*v.get())) : json(nullptr); }

void FieldTraits<Ref<GameObject>>::remap(Ref<GameObject>& v, const RemapTable& table) {
  // Only objects in the table are swapped; a reference to anything outside the cloned tree keeps
  // its target.
  if (Object* n = table.find(v.id())) v = static_cast<GameObject*>(n);
}

}  // namespace ca
