#pragma once
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/RecordTraits.h"

namespace ca::save {

// JSON that is not the expected record; the message names the field.
class RecordJsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Records as JSON objects: every field by its name in declaration order,
// lists as arrays. Reading wants exactly those fields with values of their
// types, so a typo cannot silently drop a field; everything written reads
// back.
class RecordJson {
 public:
  template <class T>
  static nlohmann::ordered_json Write(const T& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    T::Members([&](const char* name, auto T::*field) { out[name] = value(record.*field); });
    return out;
  }

  template <class T>
  static T Read(const nlohmann::json& j, const std::string& path = "") {
    if (!j.is_object()) fail(path, "an object", j);
    T out;
    size_t known = 0;
    T::Members([&](const char* name, auto T::*field) {
      std::string where = path.empty() ? name : path + "." + name;
      auto it = j.find(name);
      if (it == j.end()) throw RecordJsonError(where + ": missing");
      read(*it, out.*field, where);
      ++known;
    });
    if (known != j.size())
      for (auto it = j.begin(); it != j.end(); ++it) {
        bool ours = false;
        T::Members([&](const char* name, auto) { ours = ours || it.key() == name; });
        if (!ours) throw RecordJsonError((path.empty() ? it.key() : path + "." + it.key()) + ": not a field of " + T::ClassName);
      }
    return out;
  }

 private:
  static nlohmann::ordered_json value(int v) { return v; }
  static nlohmann::ordered_json value(bool v) { return v; }
  // The shortest decimal that reads back as the same float; JSON has no
  // numbers for NaN and the infinities, so they are written as words.
  static nlohmann::ordered_json value(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::stod(std::string(buf, end));
  }
  static nlohmann::ordered_json value(const std::string& v) { return v; }
  template <class E>
  static nlohmann::ordered_json value(const std::vector<E>& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const E& e : list) {
      if constexpr (std::is_same_v<E, int>) out.push_back(e);
      else out.push_back(Write(e));
    }
    return out;
  }

  [[noreturn]] static void fail(const std::string& where, const char* expected, const nlohmann::json& got) {
    std::string shown = got.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    throw RecordJsonError((where.empty() ? std::string("the record") : where) + ": expected " + expected + ", got " + shown);
  }

  static void read(const nlohmann::json& j, int& v, const std::string& where) {
    bool fits = j.is_number_integer() &&
                (j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                        : j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                              j.get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!fits) fail(where, "a 32-bit integer", j);
    v = static_cast<int>(j.get<int64_t>());
  }
  static void read(const nlohmann::json& j, bool& v, const std::string& where) {
    if (!j.is_boolean()) fail(where, "true or false", j);
    v = j.get<bool>();
  }
  static void read(const nlohmann::json& j, float& v, const std::string& where) {
    if (j.is_string()) {
      const std::string& word = j.get_ref<const std::string&>();
      if (word == "NaN") v = std::numeric_limits<float>::quiet_NaN();
      else if (word == "Infinity") v = std::numeric_limits<float>::infinity();
      else if (word == "-Infinity") v = -std::numeric_limits<float>::infinity();
      else fail(where, "a number in single precision, NaN, Infinity or -Infinity", j);
      return;
    }
    // Anything that rounds to a finite float: the shortest text of
    // float.MaxValue, 3.4028235e+38, lies a little above it.
    const double roundsToMax = double(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    if (!j.is_number() || !(std::fabs(j.get<double>()) < roundsToMax)) fail(where, "a number in single precision", j);
    v = static_cast<float>(j.get<double>());
  }
  static void read(const nlohmann::json& j, std::string& v, const std::string& where) {
    if (!j.is_string()) fail(where, "a string", j);
    v = j.get<std::string>();
  }
  template <class E>
  static void read(const nlohmann::json& j, std::vector<E>& v, const std::string& where) {
    v.clear();
    if (j.is_null()) return;  // a null list reads as an empty one, as in the save file
    if (!j.is_array()) fail(where, "an array", j);
    for (size_t i = 0; i < j.size(); ++i) {
      std::string at = where + "[" + std::to_string(i) + "]";
      if constexpr (std::is_same_v<E, int>) read(j[i], v.emplace_back(), at);
      else v.push_back(Read<E>(j[i], at));
    }
  }
};

}  // namespace ca::save
