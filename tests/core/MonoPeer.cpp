/*
 * Compiles a C# program with mcs and runs it under mono as a child process, trading save files
 * with it through a temporary folder. A failed compilation is kept as text by the constructor and
 * becomes an exception only when the peer is run. Writing and reading both go through that one run
 * call, each with a newly numbered file, so calls on the shared peer do not overwrite each other's
 * files.
 */
#include "MonoPeer.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/wait.h>

namespace {

std::string Quote(const std::string& s) {
  std::string out = "'";
  // The shell allows no escape inside single quotes, so a quote closes the word, adds an escaped
  // quote and reopens it: it's becomes 'it'\''s'.
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a command line of quoted words; its output, or an error with its messages.
std::string Run(const std::vector<std::string>& words, const std::string& errFile) {
  std::string line;
  for (const std::string& w : words) line += Quote(w) + " ";
  line += "2>" + Quote(errFile);
  FILE* p = popen(line.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + line);
  std::string out;
  char buf[4096];
  // The output is drained before pclose, as a child blocked on a full pipe would never exit.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = pclose(p);
  if (status != 0) {
    std::ifstream err(errFile);
    throw std::runtime_error(line + " failed (" + std::to_string(WEXITSTATUS(status)) + "): " +
                             std::string(std::istreambuf_iterator<char>(err), {}) + out);
  }
  return out;
}

}  // namespace

MonoPeer::MonoPeer() {
  try {
    Run({"mcs", "-nologo", "-out:" + exe(), std::string(CA_TEST_FIXTURES) + "/save/Peer.cs"}, (dir_ / "mcs.err").string());
  } catch (const std::exception& e) {
    error_ = e.what();
  }
}

const MonoPeer& MonoPeer::Get() {
  static const MonoPeer peer;
  return peer;
}

std::string MonoPeer::run(const std::vector<std::string>& args) const {
  if (!ok()) throw std::runtime_error("the peer did not compile: " + error_);
  std::vector<std::string> words{"mono", exe()};
  words.insert(words.end(), args.begin(), args.end());
  return Run(words, (dir_ / "mono.err").string());
}

std::vector<uint8_t> MonoPeer::write(const std::string& caseName, bool untyped) const {
  std::filesystem::path file = dir_ / ("written-" + std::to_string(++files_) + ".Gd");
  run({untyped ? "write-untyped" : "write", caseName, file.string()});
  return TempDir::Read(file);
}

nlohmann::json MonoPeer::read(const std::vector<uint8_t>& bytes) const {
  std::filesystem::path file = dir_ / ("ours-" + std::to_string(++files_) + ".Gd");
  TempDir::Write(file, bytes);
  return nlohmann::json::parse(run({"read", file.string()}));
}
