// Fuzz target: the save file reader as the stores and `save show` use it. Any
// input must read as a record or fail with NrbfError; a record read must
// write back to bytes that read as the same record; the direct reader must
// read nothing the graph reader reads differently or refuses.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "core/nrbf/NrbfError.h"
#include "core/save/SaveCodec.h"
#include "tests/support/DirectRead.h"

namespace {

template <class T>
void RoundTrip(const ca::nrbf::Graph& graph) {
  using ca::save::SaveCodec;
  T record = SaveCodec::Decode<T>(graph);
  (void)SaveCodec::ToJson(record).dump();
  std::vector<uint8_t> bytes = SaveCodec::Encode(record);
  if (SaveCodec::Encode(SaveCodec::Decode<T>(bytes)) != bytes) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (ReadDirectly<ca::PlayerDataSerializeable>({data, size}) == DirectRead::Differs ||
      ReadDirectly<ca::PromoDataSrialized>({data, size}) == DirectRead::Differs)
    __builtin_trap();
  try {
    ca::nrbf::Graph graph = ca::save::SaveCodec::Parse(std::span<const uint8_t>(data, size));
    const auto* root = std::get_if<ca::nrbf::ClassObject>(&graph.root().body);
    if (root && root->layout->name == ca::PromoDataSrialized::ClassName) RoundTrip<ca::PromoDataSrialized>(graph);
    else RoundTrip<ca::PlayerDataSerializeable>(graph);
  } catch (const ca::nrbf::NrbfError&) {
  }
  return 0;
}
