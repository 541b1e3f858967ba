#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <type_traits>
#include <vector>

#include "engine/platform/BoundedRead.h"
#include "engine/scene/SceneError.h"

namespace ca {

using nlohmann::json;

namespace {

std::string childPath(const std::string& parent, const json& node) {
  std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "?";
  return parent.empty() ? name : parent + "/" + name;
}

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

// Builds the document like the library's own parser, and besides knows where
// in it the parser is, to name the place of an error, and refuses nesting
// deeper than any content needs before it can exhaust the stack of the
// recursive code that walks the document later.
class LocatingParser : public nlohmann::detail::json_sax_dom_parser<json> {
  using Dom = nlohmann::detail::json_sax_dom_parser<json>;

 public:
  LocatingParser(json& root, std::string file) : Dom(root), file_(std::move(file)) {}

  bool null() { return element() && Dom::null(); }
  bool boolean(bool v) { return element() && Dom::boolean(v); }
  bool number_integer(number_integer_t v) { return element() && Dom::number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return element() && Dom::number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& text) { return element() && Dom::number_float(v, text); }
  bool string(string_t& v) { return element() && Dom::string(v); }
  bool binary(binary_t& v) { return element() && Dom::binary(v); }
  bool start_object(std::size_t n) { return open(false) && Dom::start_object(n); }
  bool start_array(std::size_t n) { return open(true) && Dom::start_array(n); }
  bool end_object() {
    frames_.pop_back();
    return Dom::end_object();
  }
  bool end_array() {
    frames_.pop_back();
    return Dom::end_array();
  }
  bool key(string_t& k) {
    frames_.back().key = k;
    return Dom::key(k);
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string& token, const Exception& e) {
    // The value that failed was never started: in an array it is the next element.
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    std::string at = frames_.empty() ? "" : " at " + path();
    if constexpr (std::is_same_v<Exception, json::out_of_range>)
      throw SceneError(file_ + ":" + at + ": the number " + token + " is out of range, expected a number a double can hold");
    throw SceneError(file_ + ": not valid JSON" + at + ": " + e.what());
  }

 private:
  struct Frame {
    bool array;
    long index = -1;  // arrays: the element being read
    std::string key;  // objects: the member being read
  };

  bool element() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  bool open(bool array) {
    element();
    if (frames_.size() >= SceneFile::kMaxNesting)
      throw SceneError(file_ + ": at " + path() + ": nested more than " + std::to_string(SceneFile::kMaxNesting) +
                       " levels deep, expected a flatter document");
    frames_.push_back({array, -1, {}});
    return true;
  }
  std::string path() const {
    std::string out;
    for (const Frame& f : frames_) {
      if (f.array) out += "[" + std::to_string(std::max(0L, f.index)) + "]";
      else if (!f.key.empty()) out += (out.empty() ? "" : ".") + f.key;
    }
    if (out.empty()) return "the top";
    if (out.size() > 160) out = out.substr(0, 60) + "..." + out.substr(out.size() - 80);  // deep nesting
    return out;
  }

  std::string file_;
  std::vector<Frame> frames_;
};

}  // namespace

SceneFile::SceneFile(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

std::filesystem::path SceneFile::scenePath(const std::string& sceneName) const {
  return contentDir_ / "scenes" / (sceneName + ".json");
}

json SceneFile::ReadJson(const std::filesystem::path& file) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) throw SceneError(file.string() + ": cannot be opened: no such file");
  if (status.type() == std::filesystem::file_type::directory)
    throw SceneError(file.string() + ": is a folder, expected a JSON file");
  if (status.type() != std::filesystem::file_type::regular) throw SceneError(file.string() + ": is not a regular file, expected a JSON file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot be opened");
  std::optional<std::string> text = ReadAtMost(in, kMaxBytes);
  if (!text)
    throw SceneError(file.string() + ": more than " + std::to_string(kMaxBytes >> 20) + " MiB, expected a scene, prefab or asset file");
  json doc;
  LocatingParser parser(doc, file.string());
  json::sax_parse(*text, &parser);
  return doc;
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
  return objects;
}

const json& SceneFile::rawPrefab(const std::string& prefabName) {
  auto cached = prefabCache_.find(prefabName);
  if (cached != prefabCache_.end()) return cached->second;
  std::filesystem::path file = contentDir_ / "prefabs" / (prefabName + ".json");
  json node = ReadJson(file);
  if (!node.is_object()) throw SceneError(file.string() + ": expected one object node");
  return prefabCache_[prefabName] = std::move(node);
}

void SceneFile::expand(json& node, const std::string& file, const std::string& parentPath, std::vector<std::string>& stack) {
  if (!node.is_object()) {
    std::string shown = node.dump();
    if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
    throw SceneError(file + ": under \"" + parentPath + "\": expected an object node, got " + shown);
  }
  std::string path = childPath(parentPath, node);
  if (++objects_ > kMaxObjects)
    throw SceneError(file + ": object \"" + path + "\": more than " + std::to_string(kMaxObjects) + " objects once prefabs are expanded");
  if (node.contains("prefab")) {
    if (!node["prefab"].is_string()) throw SceneError(file + ": object \"" + path + "\": \"prefab\": expected a prefab name");
    json instance = node;
    std::string name = instance["prefab"].get<std::string>();
    if (std::find(stack.begin(), stack.end(), name) != stack.end())
      throw SceneError(file + ": object \"" + path + "\": prefab \"" + name + "\" contains itself");
    if (stack.size() >= kMaxPrefabNesting)
      throw SceneError(file + ": object \"" + path + "\": prefab \"" + name + "\": prefabs nested more than " +
                       std::to_string(kMaxPrefabNesting) + " deep");
    std::filesystem::path prefabFile = contentDir_ / "prefabs" / (name + ".json");
    json expanded;
    try {
      expanded = rawPrefab(name);
      stack.push_back(name);
      expand(expanded, prefabFile.string(), "", stack);
      stack.pop_back();
    } catch (const SceneError& e) {
      throw SceneError(file + ": object \"" + path + "\": prefab \"" + name + "\": " + e.what());
    }
    for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
      if (instance.contains(key)) expanded[key] = instance[key];
    if (instance.contains("components")) {
      if (!instance["components"].is_array()) throw SceneError(file + ": object \"" + path + "\": \"components\": expected an array");
      for (auto& c : instance["components"]) expanded["components"].push_back(c);
    }
    if (instance.contains("children")) {
      if (!instance["children"].is_array()) throw SceneError(file + ": object \"" + path + "\": \"children\": expected an array");
      for (auto& c : instance["children"]) {
        expand(c, file, path, stack);
        expanded["children"].push_back(c);
      }
    }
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
        component->update(o["settings"]);
      }
    }
    node = std::move(expanded);
    return;
  }
  if (node.contains("children")) {
    if (!node["children"].is_array()) throw SceneError(file + ": object \"" + path + "\": \"children\": expected an array");
    for (json& c : node["children"]) expand(c, file, path, stack);
  }
}

}  // namespace ca
