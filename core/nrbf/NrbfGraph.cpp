/*
 * Finds array elements by index and graph objects by id in lists sorted by that number. A direct
 * position is used where there is one, and binary search is the fallback. ObjectTable keeps a slot
 * table beside its items, which index rebuilds whenever they change, since find trusts it as long
 * as it is not empty.
 */
#include "core/nrbf/NrbfGraph.h"

#include <algorithm>
#include <stdexcept>

namespace ca::nrbf {

Value ArrayObject::at(int32_t index) const {
  auto i = static_cast<size_t>(index);
  // Up to the first left-out null, position and index agree; past it the search decides. With
  // items at 0, 1 and 5, at(1) hits here, at(5) is searched for and at(3) gives Null.
  if (index >= 0 && i < items.size() && items[i].first == index) return items[i].second;  // a dense start
  auto it = std::lower_bound(items.begin(), items.end(), index, [](const auto& item, int32_t i) { return item.first < i; });
  return it != items.end() && it->first == index ? it->second : Value{Null{}};
}

namespace {
bool IdBelow(const std::pair<int32_t, ObjectRecord>& item, int32_t id) { return item.first < id; }
}  // namespace

ObjectTable::ObjectTable(std::pmr::vector<std::pair<int32_t, ObjectRecord>> records) : items_(std::move(records)) {
  auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(items_.begin(), items_.end(), byId)) std::stable_sort(items_.begin(), items_.end(), byId);
  index();
}

void ObjectTable::index() {
  slots_ = decltype(slots_)(items_.get_allocator());
  if (items_.empty()) return;
  int64_t range = int64_t(items_.back().first) - items_.front().first + 1;
  // Sparse ids would waste memory on empty slots: 10 items allow a range of 56, and beyond it
  // slots_ stays empty, so find searches.
  if (range > 4 * int64_t(items_.size()) + 16) return;
  slots_.assign(size_t(range), 0);
  for (size_t i = 0; i < items_.size(); ++i) slots_[size_t(items_[i].first - items_.front().first)] = uint32_t(i + 1);
}

const ObjectRecord* ObjectTable::find(int32_t id) const {
  if (!slots_.empty()) {
    int64_t slot = int64_t(id) - items_.front().first;
    if (slot < 0 || slot >= int64_t(slots_.size()) || !slots_[size_t(slot)]) return nullptr;
    return &items_[slots_[size_t(slot)] - 1].second;
  }
  auto it = std::lower_bound(items_.begin(), items_.end(), id, IdBelow);
  return it != items_.end() && it->first == id ? &it->second : nullptr;
}

const ObjectRecord& ObjectTable::at(int32_t id) const {
  if (const ObjectRecord* r = find(id)) return *r;
  throw std::out_of_range("no object " + std::to_string(id));
}

ObjectRecord& ObjectTable::at(int32_t id) { return const_cast<ObjectRecord&>(static_cast<const ObjectTable&>(*this).at(id)); }

void ObjectTable::put(int32_t id, ObjectRecord record) {
  auto it = std::lower_bound(items_.begin(), items_.end(), id, IdBelow);
  if (it != items_.end() && it->first == id) it->second = std::move(record);
  else items_.insert(it, {id, std::move(record)});
  // An insertion shifts the later items, so their slots must be numbered anew.
  index();
}

}  // namespace ca::nrbf
