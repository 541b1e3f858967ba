/*
 * Turns a tree of scene objects into JSON text, recursing through the children for the layout and
 * leaving own keys and single components to the library's compact dump.
 */
#include "tools/levelgen/SceneWriter.h"

namespace levelgen {

namespace {

void WriteNode(const Json& node, int depth, std::string& out) {
  std::string pad(2 * depth, ' ');
  Json own = Json::object();
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() != "components" && it.key() != "children") own[it.key()] = it.value();
  std::string head = own.dump();
  // For a node with only a name, {"name":"A"} becomes {"name":"A" and the last line of this
  // function closes it. The commas below need at least one such key before them.
  out += pad + head.substr(0, head.size() - 1);  // leave the object open
  if (node.contains("components")) {
    out += ",\"components\":[";
    const Json& list = node["components"];
    for (size_t i = 0; i < list.size(); ++i) out += (i ? ",\n" : "\n") + pad + "   " + list[i].dump();
    out += "]";
  }
  if (node.contains("children")) {
    out += ",\n" + pad + " \"children\":[\n";
    const Json& list = node["children"];
    for (size_t i = 0; i < list.size(); ++i) {
      WriteNode(list[i], depth + 1, out);
      // JSON allows no trailing comma, so the last child gets only a newline.
      out += i + 1 < list.size() ? ",\n" : "\n";
    }
    out += pad + " ]";
  }
  out += "}";
}

}  // namespace

std::string WriteScene(const Json& objects) {
  std::string out = "{\"objects\": [\n";
  for (size_t i = 0; i < objects.size(); ++i) {
    WriteNode(objects[i], 1, out);
    out += i + 1 < objects.size() ? ",\n" : "\n";
  }
  out += "]}\n";
  return out;
}

}  // namespace levelgen
