#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ca {

// Assets of one kind by name, shared while anyone holds them: a second load
// of a name that is still in use returns the same instance.
template <class A>
class AssetCache {
 public:
  using Make = std::function<std::shared_ptr<A>()>;
  std::shared_ptr<A> get(const std::string& key, const Make& make) {
    auto& slot = entries_[key];
    if (auto live = slot.lock()) return live;
    auto made = make();
    slot = made;
    return made;
  }
  // Every asset someone still holds.
  std::vector<std::shared_ptr<A>> live() const {
    std::vector<std::shared_ptr<A>> held;
    for (const auto& [key, slot] : entries_)
      if (auto a = slot.lock()) held.push_back(std::move(a));
    return held;
  }

 private:
  std::map<std::string, std::weak_ptr<A>> entries_;
};

// The content folder of the running engine (empty without one): asset files
// live under it, in a folder per kind. The engine sets it while it runs.
std::filesystem::path ContentFolder();
void SetContentFolder(std::filesystem::path folder);

// An asset file `content/<folder>/<name><extension>` when it exists, else empty.
std::filesystem::path FindAssetFile(const std::string& folder, const std::string& name, const std::string& extension);

}  // namespace ca
