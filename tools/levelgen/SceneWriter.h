#pragma once
#include <string>

#include "tools/levelgen/Nodes.h"

namespace levelgen {

// A scene file laid out for reading and for small diffs: one object's own
// keys on its first line, one component a line, children indented below.
std::string WriteScene(const Json& objects);

}  // namespace levelgen
