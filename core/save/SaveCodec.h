#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/nrbf/NrbfGraph.h"

namespace ca::save {

// The two files' records in MS-NRBF and in JSON, for the roots
// PlayerDataSerializeable and PromoDataSrialized.
class SaveCodec {
 public:
  template <class T>
  static std::vector<uint8_t> Encode(const T& record);

  // Parses outside bytes as a graph of the game's file classes. Throws nrbf::NrbfError.
  static nrbf::Graph Parse(std::span<const uint8_t> bytes);
  // The record a graph holds; throws nrbf::NrbfError when it has another shape.
  template <class T>
  static T Decode(const nrbf::Graph& graph);
  // The record in outside bytes: read straight into the record when they have
  // our writer's layout, else through the graph. Throws nrbf::NrbfError.
  template <class T>
  static T Decode(std::span<const uint8_t> bytes);

  template <class T>
  static nlohmann::ordered_json ToJson(const T& record);
  // Throws RecordJsonError naming the field that is wrong.
  template <class T>
  static T FromJson(const nlohmann::json& j);
};

}  // namespace ca::save
