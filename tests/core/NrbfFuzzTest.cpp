// Damaged files: every truncation and random corruptions of valid files read
// as a clean error or a valid record, never a crash, a hang or a leak (the
// sanitizer build runs this too).
#include <gtest/gtest.h>

#include <random>

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "core/nrbf/NrbfError.h"
#include "core/save/SaveCodec.h"
#include "support/DirectRead.h"
#include "support/SaveShapes.h"

using namespace ca;
using save::SaveCodec;

namespace {

std::vector<std::vector<uint8_t>> Seeds() {
  PlayerDataSerializeable p;
  p.CarsList.resize(5);
  p.StarsList.assign(15, 2);
  p.envioronmentList.resize(3);
  PlayerDataSerializeable many;
  many.CarsList.resize(20);  // a run of 12 nulls
  PromoDataSrialized promo;
  promo.PromoListList = {{1, "https://example.org/a", false}, {2, "https://example.org/a", true}, {3, "é", false}};
  PlayerDataSerializeable multiNull;
  multiNull.envioronmentList.resize(513);  // 511 nulls: one ObjectNullMultiple record
  return {SaveCodec::Encode(p), SaveCodec::Encode(many), SaveCodec::Encode(promo), SaveCodec::Encode(multiNull),
          save_shapes::HugeCarList(), save_shapes::HugeCarList(40)};
}

// Reads like the stores and the save tool do; anything but an NrbfError
// escapes. The direct reader reads nothing differently from the graph reader.
void ReadAnyway(const std::vector<uint8_t>& bytes) {
  EXPECT_NE(ReadDirectly<PlayerDataSerializeable>(bytes), DirectRead::Differs);
  EXPECT_NE(ReadDirectly<PromoDataSrialized>(bytes), DirectRead::Differs);
  try {
    nrbf::Graph g = SaveCodec::Parse(bytes);
    const auto* root = std::get_if<nrbf::ClassObject>(&g.root().body);
    if (root && root->layout->name == PromoDataSrialized::ClassName) {
      auto promo = SaveCodec::Decode<PromoDataSrialized>(g);
      EXPECT_EQ(SaveCodec::Decode<PromoDataSrialized>(SaveCodec::Encode(promo)), promo);
    } else {
      auto p = SaveCodec::Decode<PlayerDataSerializeable>(g);
      auto again = SaveCodec::Decode<PlayerDataSerializeable>(SaveCodec::Encode(p));
      EXPECT_EQ(SaveCodec::Encode(again), SaveCodec::Encode(p));  // equal bytes, also when a float is NaN
    }
  } catch (const nrbf::NrbfError&) {
  }
}

TEST(NrbfFuzz, OurWritersFilesAreReadDirectly) {
  const auto seeds = Seeds();
  for (size_t i : {0, 1, 3}) EXPECT_EQ(ReadDirectly<PlayerDataSerializeable>(seeds[i]), DirectRead::Same) << i;
  EXPECT_EQ(ReadDirectly<PromoDataSrialized>(seeds[2]), DirectRead::Same);
  // A file of one record is no file of the other.
  EXPECT_EQ(ReadDirectly<PromoDataSrialized>(seeds[0]), DirectRead::Declined);
  EXPECT_EQ(ReadDirectly<PlayerDataSerializeable>(seeds[2]), DirectRead::Declined);
}

TEST(NrbfFuzz, EveryTruncationIsAnError) {
  for (const auto& seed : Seeds())
    for (size_t n = 0; n < seed.size(); ++n) {
      std::vector<uint8_t> cut(seed.begin(), seed.begin() + n);
      EXPECT_THROW(SaveCodec::Parse(cut), nrbf::NrbfError) << n;
      EXPECT_THROW(SaveCodec::Decode<PlayerDataSerializeable>(cut), nrbf::NrbfError) << n;
    }
}

TEST(NrbfFuzz, RandomCorruptionsAreCleanErrorsOrValidRecords) {
  const auto seeds = Seeds();
  std::mt19937 rng(20240611);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
  const int32_t interesting[] = {0, 1, -1, 2, 255, 256, 0x7FFFFFFF, INT32_MIN, 1 << 30, 1 << 16, 9, 13};
  for (int round = 0; round < 20000; ++round) {
    std::vector<uint8_t> b = seeds[pick(seeds.size())];
    for (int m = 0, n = 1 + static_cast<int>(pick(4)); m < n && !b.empty(); ++m) {
      size_t at = pick(b.size());
      switch (pick(6)) {
        case 0: b[at] ^= static_cast<uint8_t>(1u << pick(8)); break;
        case 1: b[at] = static_cast<uint8_t>(pick(256)); break;
        case 2: {
          int32_t v = interesting[pick(std::size(interesting))];
          for (size_t i = 0; i < 4 && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
          break;
        }
        case 3: b.erase(b.begin() + at, b.begin() + std::min(b.size(), at + 1 + pick(16))); break;
        case 4: {
          size_t len = std::min(b.size() - at, 1 + pick(32));
          std::vector<uint8_t> span(b.begin() + at, b.begin() + at + len);
          b.insert(b.begin() + pick(b.size()), span.begin(), span.end());
          break;
        }
        case 5: b.resize(at); break;
      }
    }
    ReadAnyway(b);
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}

}  // namespace
