#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ca {

// A shared asset (mesh, material, texture, sprite, clip) named in scene files.
// Every holder of the same name shares one instance, so changing a material
// shows on everything that uses it.
template <class A>
class Asset {
 public:
  Asset() = default;
  Asset(std::string name, std::shared_ptr<A> ptr) : name_(std::move(name)), ptr_(std::move(ptr)) {}

  A* get() const { return ptr_.get(); }
  A* operator->() const { return ptr_.get(); }
  explicit operator bool() const { return ptr_ != nullptr; }
  const std::string& name() const { return name_; }
  const std::shared_ptr<A>& shared() const { return ptr_; }
  bool operator==(const Asset& o) const { return ptr_ == o.ptr_; }

 private:
  std::string name_;
  std::shared_ptr<A> ptr_;
};

// How assets of kind A are found by name; the subsystem that owns A installs it.
template <class A>
struct AssetLoader {
  using Fn = std::function<std::shared_ptr<A>(const std::string& name)>;
  static Fn& function() {
    static Fn fn;
    return fn;
  }
  static Asset<A> Load(const std::string& name) {
    Fn& fn = function();
    if (!fn) return {};
    return Asset<A>(name, fn(name));
  }
};

}  // namespace ca
