/*
 * Loads scene JSON and rewrites prefab instances in place until only plain object nodes remain.
 * loadScene checks the document's shape, restarts the object count and passes each root to expand,
 * which recurses through children and, by way of rawPrefab's cache, into prefab files. A stack of
 * open prefab names travels down the recursion to stop cycles and deep nesting. Paths built along
 * the way serve the error messages, and a prefab's error gains a prefix at each level it passes.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <vector>

#include "engine/base/JsonFile.h"
#include "engine/scene/SceneError.h"

namespace ca {

using nlohmann::json;

namespace {

// A node without a string name shows as "?", so an unnamed child of "Car" is reported as "Car/?".
std::string childPath(const std::string& parent, const json& node) {
  std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "?";
  return parent.empty() ? name : parent + "/" + name;
}

// Follows child names from `root`, whose own name is not part of the path: "Body/Wheel" looks for
// "Body" among root's children, then "Wheel" below it. An empty path is the root itself, and a
// missing step gives null. The result points into the tree, so use it before the tree changes.
json* findNode(json& root, const std::string& path) {
  if (path.empty()) return &root;
  json* at = &root;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string head = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    json* next = nullptr;
    if (at->contains("children"))
      for (json& c : (*at)["children"])
        if (c.value("name", "") == head) {
          // Among siblings of the same name the first in file order wins.
          next = &c;
          break;
        }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

}  // namespace

SceneFile::SceneFile(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

std::filesystem::path SceneFile::scenePath(const std::string& sceneName) const {
  return contentDir_ / "scenes" / (sceneName + ".json");
}

json SceneFile::ReadJson(const std::filesystem::path& file) {
  try {
    return ReadJsonFile(file);
  } catch (const JsonFileError& e) {
    // Callers such as SceneManager::frameEnd catch SceneError only, so a read failure has to
    // become one here.
    throw SceneError(e.what());
  }
}

json SceneFile::loadScene(const std::string& sceneName) {
  std::filesystem::path file = scenePath(sceneName);
  json doc = ReadJson(file);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    throw SceneError(file.string() + ": expected an object with an \"objects\" array");
  json& objects = doc["objects"];
  std::vector<std::string> stack;
  objects_ = 0;
  for (json& node : objects) expand(node, file.string(), "", stack);
  return std::move(objects);  // not a copy: the race scene's tree is its biggest allocation
}

// Caches the prefab as its file has it, instances inside it still unexpanded. The reference stays
// valid while nested prefabs are added, since map insertion moves no elements. A file that fails
// to load is not cached.
const json& SceneFile::rawPrefab(const std::string& prefabName) {
  auto cached = prefabCache_.find(prefabName);
  if (cached != prefabCache_.end()) return cached->second;
  std::filesystem::path file = contentDir_ / "prefabs" / (prefabName + ".json");
  json node = ReadJson(file);
  if (!node.is_object()) throw SceneError(file.string() + ": expected one object node");
  return prefabCache_[prefabName] = std::move(node);
}

// `stack` names the prefabs being expanded around this node. A throw skips the pop, which does no
// harm because the stack is local to the loadScene that fails.
void SceneFile::expand(json& node, const std::string& file, const std::string& parentPath, std::vector<std::string>& stack) {
  if (!node.is_object()) {
    std::string shown = node.dump();
    if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
    throw SceneError(file + ": under \"" + parentPath + "\": expected an object node, got " + shown);
  }
  std::string path = childPath(parentPath, node);
  // Counted before descending, so a tree that multiplies is stopped on the way down and not after
  // it has filled memory.
  if (++objects_ > kMaxObjects)
    throw SceneError(file + ": object \"" + path + "\": more than " + std::to_string(kMaxObjects) + " objects once prefabs are expanded");
  if (node.contains("prefab")) {
    if (!node["prefab"].is_string()) throw SceneError(file + ": object \"" + path + "\": \"prefab\": expected a prefab name");
    json instance = node;
    std::string name = instance["prefab"].get<std::string>();
    // Only enclosing prefabs count: A holding B holding A is refused, while two A's side by side
    // pass because the first is popped before the second starts.
    if (std::find(stack.begin(), stack.end(), name) != stack.end())
      throw SceneError(file + ": object \"" + path + "\": prefab \"" + name + "\" contains itself");
    if (stack.size() >= kMaxPrefabNesting)
      throw SceneError(file + ": object \"" + path + "\": prefab \"" + name + "\": prefabs nested more than " +
                       std::to_string(kMaxPrefabNesting) + " deep");
    std::filesystem::path prefabFile = contentDir_ / "prefabs" / (name + ".json");
    json expanded;
    try {
      // This must be a copy, as the edits below belong to one instance and would otherwise leak
      // into the cache.
      expanded = rawPrefab(name);
      stack.push_back(name);
      expand(expanded, prefabFile.string(), "", stack);
      stack.pop_back();
    } catch (const SceneError& e) {
      throw SceneError(file + ": object \"" + path + "\": prefab \"" + name + "\": " + e.what());
    }
    // Each key replaces the prefab root's value whole; nothing is merged within a position or
    // scale.
    for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
      if (instance.contains(key)) expanded[key] = instance[key];
    if (instance.contains("components")) {
      if (!instance["components"].is_array()) throw SceneError(file + ": object \"" + path + "\": \"components\": expected an array");
      // Appended after the prefab's own components, so an override of a type present in both
      // reaches the prefab's one.
      for (auto& c : instance["components"]) expanded["components"].push_back(c);
    }
    if (instance.contains("children")) {
      if (!instance["children"].is_array()) throw SceneError(file + ": object \"" + path + "\": \"children\": expected an array");
      for (auto& c : instance["children"]) {
        // The prefab's name is already off the stack, so a child added here may use the same
        // prefab again.
        expand(c, file, path, stack);
        expanded["children"].push_back(c);
      }
    }
    // Overrides run last and can therefore also reach the children and components this instance
    // added.
    if (instance.contains("overrides")) {
      if (!instance["overrides"].is_array()) throw SceneError(file + ": object \"" + path + "\": \"overrides\": expected an array");
      for (auto& o : instance["overrides"]) {
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string() || !o.contains("settings") || !o["settings"].is_object())
          throw SceneError(file + ": object \"" + path + "\": an override needs \"path\", \"type\" and \"settings\"");
        std::string sub = o.value("path", "");
        json* target = findNode(expanded, sub);
        if (!target) throw SceneError(file + ": object \"" + path + "\": override path \"" + sub + "\" is not in the prefab");
        json* component = nullptr;
        if (target->contains("components"))
          for (auto& c : (*target)["components"])
            if (c.value("type", "") == o["type"].get<std::string>()) {
              component = &c;
              break;
            }
        if (!component)
          throw SceneError(file + ": object \"" + path + "\": override: \"" + sub + "\" has no " + o["type"].get<std::string>());
        // Merges top-level settings only: {"speed": 5, "mass": 2} with {"speed": 9} keeps mass 2,
        // but a nested object or array is replaced whole.
        component->update(o["settings"]);
      }
    }
    // The children are already expanded, so returning here keeps them from being expanded and
    // counted again below.
    node = std::move(expanded);
    return;
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) throw SceneError(file + ": object \"" + path + "\": \"children\": expected an array");
    for (json& c : node["children"]) expand(c, file, path, stack);
  }
}

}  // namespace ca
