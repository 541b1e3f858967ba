#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ca {

// The engine log: info, warning and error lines to stderr and, once a data
// folder is known, to "crash-arena.log" in it.
class Log {
 public:
  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void ToFile(const std::filesystem::path& file);
  // Lowers stderr output to warnings and errors (headless automation).
  static void SetQuiet(bool quiet);
};

// Records every log line while it lives, for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Lines as "info: text", "warning: text", "error: text".
  const std::vector<std::string>& lines() const;
  bool contains(const std::string& text) const;
  int count(const std::string& text) const;
  void clear();
};

}  // namespace ca
