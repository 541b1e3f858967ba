#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneFile.h"

namespace ca {

class ObjectStore;
class GameObject;

struct Scene {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
};

// An asynchronous scene load: progress runs 0..1 over later frames.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

// Loads scenes by name or build index. A load replaces every object that is
// not persistent; a file that fails to load is logged and the current scene
// stays as it was.
class SceneManager {
 public:
  SceneManager(ObjectStore& store, std::filesystem::path contentDir);
  ~SceneManager();

  // Takes effect at the end of the frame.
  static void LoadScene(const std::string& name);
  static void LoadScene(int buildIndex);
  // Reads the file at the end of this frame, builds it at the end of the
  // next, and switches to it at the end of the one after.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene GetActiveScene();
  static int sceneCountInBuildSettings();

  // Loads at once (outside a frame: start-up, tests). Throws SceneError.
  void loadNow(const std::string& name);
  // Builds the objects of scene file `part` (a scene of its own, its paths
  // starting at the roots of `parent`'s scene) as children of `parent`, and
  // wakes them if `parent` is active. Throws SceneError, leaving nothing behind.
  // Parts do not nest (one building while another builds is refused, so a part
  // cannot build itself without end), and the parts of one scene hold at most
  // SceneFile::kMaxObjects objects together.
  static void BuildChildren(GameObject& parent, const std::string& part);
  void frameEnd();
  int activeHandle() const { return active_.handle; }
  SceneFile& files() { return files_; }
  const std::vector<std::string>& buildOrder();
  int buildIndexOf(const std::string& name);

 private:
  struct Request {
    Request(std::string n, std::shared_ptr<AsyncOperation> op) : name(std::move(n)), operation(std::move(op)) {}
    std::string name;
    std::shared_ptr<AsyncOperation> operation;  // null for a synchronous load
    int stage = 0;
    std::optional<nlohmann::json> nodes;
    std::vector<GameObject*> built;
    int handle = 0;
  };
  static SceneManager& get();
  std::optional<std::string> nameOfIndex(int buildIndex);
  void switchTo(Request& r);
  void drop(Request& r);
  void abandon(Request& r, const std::string& error);
  void replaced(Request& r, const std::string& by);

  static inline SceneManager* current_ = nullptr;
  ObjectStore& store_;
  std::filesystem::path contentDir_;
  SceneFile files_;
  Scene active_;
  int nextHandle_ = 2;  // 0 is the persistent set, 1 the scene before any load
  std::optional<std::vector<std::string>> buildOrder_;
  std::optional<Request> request_;
  const std::string* partBuilding_ = nullptr;  // the part BuildChildren is building
  size_t partObjects_ = 0;                     // built from parts since the scene switched
};

}  // namespace ca
