/*
 * Keeps at most one pending scene load and swaps the world's objects when it is ready. The static
 * calls only store a request; frameEnd reads, builds and switches, in one go for a plain load or
 * one stage per frame for an asynchronous one, while loadNow does it all at once. New objects are
 * built under a fresh handle beside the old scene, which is destroyed only in switchTo, so a
 * failed read or build leaves it untouched. BuildChildren uses the same reader and builder to add
 * a part to a live object.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectStore.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneError.h"

namespace ca {

// files_ is built from the member, not the parameter, which has been moved from by then; this
// relies on contentDir_ being declared before files_.
SceneManager::SceneManager(ObjectStore& store, std::filesystem::path contentDir)
    : store_(store), contentDir_(std::move(contentDir)), files_(contentDir_) {
  assert(!current_ && "only one scene manager at a time");
  current_ = this;
  active_ = {"", -1, store_.activeSceneHandle()};
}

SceneManager::~SceneManager() {
  // Objects built by an asynchronous load but not yet switched to are in no scene, so they are
  // discarded here.
  if (request_)
    for (GameObject* r : request_->built) store_.discard(*r);
  current_ = nullptr;
}

SceneManager& SceneManager::get() {
  assert(current_ && "no engine");
  return *current_;
}

const std::vector<std::string>& SceneManager::buildOrder() {
  if (!buildOrder_) {
    // Filled in before reading, so a bad build.json is logged once and not retried; the list then
    // holds whatever names came before the error.
    buildOrder_.emplace();
    std::filesystem::path file = contentDir_ / "scenes" / "build.json";
    try {
      nlohmann::json doc = SceneFile::ReadJson(file);
      for (const auto& n : doc.at("scenes")) buildOrder_->push_back(n.get<std::string>());
    } catch (const std::exception& e) {
      Log::Error(std::string("scene build order: ") + e.what());
    }
  }
  return *buildOrder_;
}

// Gives -1 for a scene outside the build list, which can still be loaded by name.
int SceneManager::buildIndexOf(const std::string& name) {
  const auto& order = buildOrder();
  auto it = std::find(order.begin(), order.end(), name);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

std::optional<std::string> SceneManager::nameOfIndex(int buildIndex) {
  const auto& order = buildOrder();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(order.size())) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return std::nullopt;
  }
  return order[buildIndex];
}

// The last request wins: an earlier one still pending is dropped with a warning. The null
// operation marks this load as synchronous for frameEnd.
void SceneManager::LoadScene(const std::string& name) {
  SceneManager& m = get();
  if (m.request_) m.replaced(*m.request_, name);
  m.request_ = Request{name, nullptr};
}

void SceneManager::LoadScene(int buildIndex) {
  if (auto name = get().nameOfIndex(buildIndex)) LoadScene(*name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  SceneManager& m = get();
  if (m.request_) m.replaced(*m.request_, name);
  auto op = std::make_shared<AsyncOperation>();
  m.request_ = Request{name, op};
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  if (auto name = get().nameOfIndex(buildIndex)) return LoadSceneAsync(*name);
  auto op = std::make_shared<AsyncOperation>();
  // Already done and failed, so callers never get null and a loop waiting on isDone() ends.
  op->done_ = op->failed_ = true;
  return op;
}

Scene SceneManager::GetActiveScene() { return get().active_; }

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(get().buildOrder().size()); }

// `r` is the object inside request_, so it is gone after the reset; abandon and replaced log its
// name first for that reason. Setting done along with failed releases whoever polls the operation.
void SceneManager::drop(Request& r) {
  for (GameObject* o : r.built) store_.discard(*o);
  r.built.clear();
  if (r.operation) r.operation->done_ = r.operation->failed_ = true;
  request_.reset();
}

void SceneManager::abandon(Request& r, const std::string& error) {
  Log::Error("scene \"" + r.name + "\" was not loaded: " + error);
  drop(r);
}

void SceneManager::replaced(Request& r, const std::string& by) {
  Log::Warning("the load of scene \"" + r.name + "\" gives way to a load of \"" + by + "\"");
  drop(r);
}

// Leaves a pending request alone, which still runs at the next frameEnd.
void SceneManager::loadNow(const std::string& name) {
  Request r{name, nullptr};
  r.handle = nextHandle_++;
  r.built = SceneBuilder(store_, files_.scenePath(name).string(), r.handle).build(files_.loadScene(name));
  switchTo(r);
}

void SceneManager::BuildChildren(GameObject& parent, const std::string& part) {
  if (!current_) throw SceneError("scene part \"" + part + "\": no scene manager to read it");
  SceneManager& m = *current_;
  if (m.partBuilding_)
    throw SceneError("scene part \"" + part + "\" would be built inside scene part \"" + *m.partBuilding_ +
                     "\": parts do not nest");
  nlohmann::json nodes = m.files_.loadScene(part);
  size_t objects = m.files_.objectsLoaded();
  // With 99,000 objects already built from parts, a part of 1,500 is refused before any of it is
  // created.
  if (m.partObjects_ + objects > SceneFile::kMaxObjects)
    throw SceneError("scene part \"" + part + "\": its " + std::to_string(objects) + " objects would take the scene's parts over " +
                     std::to_string(SceneFile::kMaxObjects));
  m.partObjects_ += objects;
  // Clears the mark on every way out, exceptions included. It lasts through CommitChildren, so a
  // part requested by a waking child is refused too.
  struct Building {
    SceneManager& m;
    ~Building() { m.partBuilding_ = nullptr; }
  } building{m};
  m.partBuilding_ = &part;
  std::vector<GameObject*> children = SceneBuilder(m.store_, m.files_.scenePath(part).string(), parent.sceneHandle()).build(nodes, &parent);
  nodes = nlohmann::json();  // the file's tree goes before the children wake and build what they need
  SceneBuilder::CommitChildren(m.store_, parent, children);
}

// All state changes before Commit, because waking objects may ask for the active scene or build
// parts, and those must count towards the new scene.
void SceneManager::switchTo(Request& r) {
  store_.destroySceneObjects(active_.handle);
  partObjects_ = 0;
  active_ = {r.name, buildIndexOf(r.name), r.handle};
  store_.setActiveSceneHandle(r.handle);
  std::vector<GameObject*> roots = std::move(r.built);
  r.built.clear();
  if (r.operation) {
    r.operation->progress_ = 1;
    r.operation->done_ = true;
  }
  SceneBuilder::Commit(store_, roots);
}

void SceneManager::frameEnd() {
  if (!request_) return;
  Request& r = *request_;
  try {
    if (!r.operation) {
      r.handle = nextHandle_++;
      r.built = SceneBuilder(store_, files_.scenePath(r.name).string(), r.handle).build(files_.loadScene(r.name));
      // The request is moved out and cleared first, so that a LoadScene from a waking object
      // starts a new request instead of dropping this one.
      Request done = std::move(r);
      request_.reset();
      switchTo(done);
      return;
    }
    // Stages are read, build, switch; the operation shows 0.45, 0.9 and 1 after them.
    switch (r.stage++) {
      case 0:
        r.nodes = files_.loadScene(r.name);
        r.operation->progress_ = 0.45f;
        break;
      case 1:
        r.handle = nextHandle_++;
        r.built = SceneBuilder(store_, files_.scenePath(r.name).string(), r.handle).build(*r.nodes);
        r.nodes.reset();
        r.operation->progress_ = 0.9f;
        break;
      default: {
        Request done = std::move(r);
        request_.reset();
        switchTo(done);
        break;
      }
    }
  } catch (const SceneError& e) {
    abandon(r, e.what());
  }
}

}  // namespace ca
