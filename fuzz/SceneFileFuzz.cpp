// Fuzz target: the scene file reader. Any bytes as a scene file, with one
// small prefab beside it, must load or fail with SceneError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace {

// A content folder for the whole run, removed at exit.
struct Content {
  std::filesystem::path dir;
  Content() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ca-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "prefabs");
    std::ofstream(dir / "prefabs" / "P.json") << R"({"name": "P", "components": [{"type": "T", "a": 1}], "children": [{"name": "C"}]})";
  }
  ~Content() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Content content;
  std::ofstream(content.dir / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    (void)ca::SceneFile(content.dir).loadScene("Fuzz").dump();
  } catch (const ca::SceneError&) {
  }
  return 0;
}
