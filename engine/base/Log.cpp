/*
 * Sends each log line through one spdlog logger to stderr, to an in-memory capture sink and, once
 * ToFile has succeeded, to a file as well. The logger and its first two sinks live in one state
 * object, built by whichever function here runs first. Captures share one list of lines and a
 * count of users: overlapping captures see the same lines, and the list is emptied when the last
 * of them ends.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace ca {
namespace {

class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<std::string> lines;
  int users = 0;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // With no capture alive the line is dropped, so a long run does not pile up text in memory.
    if (users == 0) return;
    std::string level = msg.level == spdlog::level::err ? "error" : msg.level == spdlog::level::warn ? "warning" : "info";
    lines.push_back(level + ": " + std::string(msg.payload.data(), msg.payload.size()));
  }
  void flush_() override {}
};

struct State {
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  std::shared_ptr<spdlog::sinks::stderr_sink_mt> console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<spdlog::logger> logger;
  State() {
    console->set_pattern("[%l] %v");
    logger = std::make_shared<spdlog::logger>("crash-arena", spdlog::sinks_init_list{console, capture});
    logger->set_level(spdlog::level::info);
    // A warning or an error flushes the sinks at once; info lines may wait in a file's buffer
    // until then.
    logger->flush_on(spdlog::level::warn);
  }
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void Log::Info(const std::string& message) { state().logger->info(message); }
void Log::Warning(const std::string& message) { state().logger->warn(message); }
void Log::Error(const std::string& message) { state().logger->error(message); }

void Log::ToFile(const std::filesystem::path& file) {
  try {
    // The false argument appends to an existing file instead of emptying it. A failed open throws
    // before the sink is added, so logging goes on with the sinks it had.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), false);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    state().logger->sinks().push_back(sink);
  } catch (const spdlog::spdlog_ex& e) {
    Error("cannot open the log file " + file.string() + ": " + e.what());
  }
}

// Only the stderr sink changes its level; the file and captures still get info lines.
void Log::SetQuiet(bool quiet) { state().console->set_level(quiet ? spdlog::level::warn : spdlog::level::trace); }

LogCapture::LogCapture() { ++state().capture->users; }
LogCapture::~LogCapture() {
  if (--state().capture->users == 0) state().capture->lines.clear();
}
const std::vector<std::string>& LogCapture::lines() const { return state().capture->lines; }
bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }
int LogCapture::count(const std::string& text) const {
  const auto& l = lines();
  return static_cast<int>(std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.find(text) != std::string::npos; }));
}
// Empties the shared list, so other live captures lose their lines too.
void LogCapture::clear() { state().capture->lines.clear(); }

}  // namespace ca
