#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace ca {

// Reads scene and prefab files and expands prefab instances into plain object
// nodes. An object node:
//   { "name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
//     "scale", "components": [ { "type": "T", "setting": value, ... } ],
//     "children": [ nodes ] }
// A prefab instance is { "prefab": "Name", <node keys that replace the
// prefab root's>, "components" and "children" (added to the root),
//   "overrides": [ { "path": "Child/Path", "type": "T", "settings": {...} } ] }.
class SceneFile {
 public:
  explicit SceneFile(std::filesystem::path contentDir);

  // The scene's root nodes, prefabs expanded. Throws SceneError.
  nlohmann::json loadScene(const std::string& sceneName);
  std::filesystem::path scenePath(const std::string& sceneName) const;
  // Objects of the last loadScene, prefabs expanded.
  size_t objectsLoaded() const { return objects_; }
  // A JSON file of the content (see ReadJsonFile); every failure is a
  // SceneError naming the file and the place in it.
  static nlohmann::json ReadJson(const std::filesystem::path& file);
  static constexpr size_t kMaxPrefabNesting = 16;  // prefabs inside prefabs
  // Objects of a scene once its prefabs are expanded: prefabs of many copies
  // of prefabs would otherwise multiply without bound. The race scene has 3,000.
  static constexpr size_t kMaxObjects = 100000;

 private:
  void expand(nlohmann::json& node, const std::string& file, const std::string& path, std::vector<std::string>& stack);
  const nlohmann::json& rawPrefab(const std::string& prefabName);
  std::filesystem::path contentDir_;
  std::map<std::string, nlohmann::json> prefabCache_;
  size_t objects_ = 0;  // expanded so far in this load
};

}  // namespace ca
