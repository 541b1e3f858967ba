#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

// The platform's own BinaryFormatter as the peer for the save-file format:
// fixtures/save/Peer.cs, compiled with mcs into an assembly named CrashArena
// once per test program.
class MonoPeer {
 public:
  // The compiled peer; fails the calling test when mcs cannot build it.
  static const MonoPeer& Get();

  // Runs CrashArena.exe with `args`; its standard output. Throws std::runtime_error with its errors.
  std::string run(const std::vector<std::string>& args) const;
  // The file the peer writes for one of its cases; `untyped` leaves out member types.
  std::vector<uint8_t> write(const std::string& caseName, bool untyped = false) const;
  // What the peer reads from `bytes`, as the save tool's JSON.
  nlohmann::json read(const std::vector<uint8_t>& bytes) const;
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  MonoPeer();
  std::string exe() const { return (dir_ / "CrashArena.exe").string(); }

  TempDir dir_;
  std::string error_;
  mutable int files_ = 0;
};
