/*
 * Turns the two root records into MS-NRBF bytes or JSON and back, handing the work to the record
 * encoder, decoder, reader and JSON classes. Bytes to decode are first tried by a direct read into
 * the record, and when that gives nothing they are parsed to a graph and decoded from there. The
 * member templates are defined in this source, so other sources can link only against the
 * instantiations listed at its end.
 */
#include "core/save/SaveCodec.h"

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "core/nrbf/NrbfReader.h"
#include "core/save/RecordDecoder.h"
#include "core/save/RecordEncoder.h"
#include "core/save/RecordJson.h"
#include "core/save/RecordReader.h"

namespace ca::save {
namespace {

// Every class of the two files. The layouts are the statics our writer
// uses, so a class read through them is known to be exactly ours.
const nrbf::NrbfReader::KnownClasses& Known() {
  static const nrbf::NrbfReader::KnownClasses known = [] {
    nrbf::NrbfReader::KnownClasses k;
    // The pointer shares an empty owner, so it refers to the static layout and deletes nothing.
    // The layouts are complete before this table is, and statics are destroyed in reverse order,
    // so they outlive it.
    auto add = [&](const nrbf::ClassLayout& layout) { k.add(std::shared_ptr<const nrbf::ClassLayout>(std::shared_ptr<void>(), &layout)); };
    add(LayoutOf<PlayerDataSerializeable>());
    add(LayoutOf<PlayerCar>());
    add(LayoutOf<PlayerEnvironment>());
    add(LayoutOf<PromoDataSrialized>());
    add(LayoutOf<PromoDataSerializeableScript>());
    add(ListLayoutOf<PlayerCar>());
    add(ListLayoutOf<int>());
    add(ListLayoutOf<PlayerEnvironment>());
    add(ListLayoutOf<PromoDataSerializeableScript>());
    return k;
  }();
  return known;
}

}  // namespace

template <class T>
std::vector<uint8_t> SaveCodec::Encode(const T& record) {
  return RecordEncoder().encode(record);
}

nrbf::Graph SaveCodec::Parse(std::span<const uint8_t> bytes) { return nrbf::NrbfReader::Read(bytes, Known()); }

template <class T>
T SaveCodec::Decode(const nrbf::Graph& graph) {
  return RecordDecoder(graph).root<T>();
}

template <class T>
T SaveCodec::Decode(std::span<const uint8_t> bytes) {
  // An empty result is not an error yet: the graph path then decides whether the bytes hold a
  // record.
  if (std::optional<T> direct = RecordReader::Read<T>(bytes)) return std::move(*direct);
  return Decode<T>(Parse(bytes));
}

template <class T>
nlohmann::ordered_json SaveCodec::ToJson(const T& record) {
  return RecordJson::Write(record);
}

template <class T>
T SaveCodec::FromJson(const nlohmann::json& j) {
  return RecordJson::Read<T>(j);
}

#define CA_SAVE_CODEC_FOR(T)                                         \
  template std::vector<uint8_t> SaveCodec::Encode<T>(const T&);      \
  template T SaveCodec::Decode<T>(const nrbf::Graph&);               \
  template T SaveCodec::Decode<T>(std::span<const uint8_t>);         \
  template nlohmann::ordered_json SaveCodec::ToJson<T>(const T&);    \
  template T SaveCodec::FromJson<T>(const nlohmann::json&);
// Another root record needs its own line here, and its classes and list types an entry in Known().
CA_SAVE_CODEC_FOR(PlayerDataSerializeable)
CA_SAVE_CODEC_FOR(PromoDataSrialized)
#undef CA_SAVE_CODEC_FOR

}  // namespace ca::save
