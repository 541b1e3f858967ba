/*
 * Creates a uniquely named folder under the system's temporary path, fills it with text files on
 * request and deletes the whole tree when the object dies. Whatever reads from the folder must
 * therefore be gone before the object is.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A throwaway content folder (scenes/, prefabs/) written by a test.
class TempContent {
 public:
  TempContent() {
    dir_ = std::filesystem::temp_directory_path() / ("ca-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "prefabs");
  }
  ~TempContent() {
    // With an error code remove_all reports failure without a filesystem exception, which would
    // end the program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  void scene(const std::string& name, const std::string& json) { write(dir_ / "scenes" / (name + ".json"), json); }
  void prefab(const std::string& name, const std::string& json) { write(dir_ / "prefabs" / (name + ".json"), json); }
  void file(const std::string& relative, const std::string& text) { write(dir_ / relative, text); }

 private:
  static void write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the caller goes on.
    std::ofstream(p) << text;
  }
  std::filesystem::path dir_;
};
