// levelgen: expands the course descriptions of content/levels/ into the race
// scene, and writes the mesh and textures the courses use and the menu
// scene's pictures.
//   levelgen CONTENT_DIR           write what changed
//   levelgen --check CONTENT_DIR   fail when a committed file differs
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/levelgen/LevelSpec.h"
#include "tools/levelgen/MenuPictures.h"
#include "tools/levelgen/SceneAssembler.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (!(argc == 2 || check) || std::strncmp(argv[argc - 1], "--", 2) == 0) {
    std::cerr << "usage: levelgen [--check] CONTENT_DIR\n";
    return 2;
  }
  std::filesystem::path content = argv[argc - 1];
  std::map<std::string, std::string> files;
  try {
    files = levelgen::Generate(content);
    files.merge(levelgen::GenerateMenuPictures());
  } catch (const levelgen::SpecError& e) {
    std::cerr << "levelgen: " << e.what() << "\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    std::cerr << "levelgen: " << e.what() << "\n";
    return 1;
  }

  int stale = 0, written = 0;
  for (const auto& [name, bytes] : files) {
    std::filesystem::path target = content / name;
    if (ReadFile(target) == bytes) continue;
    if (check) {
      std::cerr << "levelgen: content/" << name << " differs from what content/levels describes; run levelgen\n";
      ++stale;
      continue;
    }
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << bytes;
    if (!out) {
      std::cerr << "levelgen: cannot write content/" << name << "\n";
      return 1;
    }
    std::cout << "wrote content/" << name << "\n";
    ++written;
  }
  if (check) return stale == 0 ? 0 : 1;
  if (written == 0) std::cout << "levelgen: everything is current\n";
  return 0;
}
