/*
 * Turns script text into a list of commands, at most one per line, and checks all of it before any
 * command can run. Load reads the file and hands the text to Parse, which strips comments, splits
 * the line into words and picks a branch by the first word. The first bad line throws, so a caller
 * never gets half a list. Calls are checked against TypeInfo, so their component types must be
 * known to it before parsing.
 */
#include "engine/input/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/object/Schema.h"
#include "engine/base/BoundedRead.h"

namespace ca {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The rest of the line after `count` words, trimmed: a call's argument may hold spaces.
std::string restAfter(const std::string& line, size_t count) {
  // Each round skips blanks, then one word: two rounds over "call Car.Boost very fast" leave "very
  // fast". If the line runs out, the position stays npos and the result is empty.
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    at = line.find_first_not_of(" \t", at);
    at = line.find_first_of(" \t", at);
  }
  if (at == std::string::npos) return "";
  size_t begin = line.find_first_not_of(" \t", at);
  size_t end = line.find_last_not_of(" \t\r");
  return begin == std::string::npos ? "" : line.substr(begin, end - begin + 1);
}

// A word of a bad line quoted in a message, cut short.
std::string Shorter(const std::string& what) { return what.size() > 200 ? what.substr(0, 197) + "..." : what; }

}  // namespace

std::vector<ScriptCommand> Script::Parse(const std::string& text, const std::string& fileLabel) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // Without a '#' the whole line is kept. A '#' cuts the line wherever it stands, so a call's
    // argument cannot contain one.
    std::string line = raw.substr(0, raw.find('#'));
    std::vector<std::string> w = words(line);
    // Blank and comment-only lines give no command but are still counted, so error messages show
    // the right line.
    if (w.empty()) continue;
    // Builds the error without throwing it; each caller writes the throw. It quotes the raw line,
    // comment included.
    auto fail = [&](const std::string& what) -> ScriptError {
      std::string shown = raw.size() > 100 ? raw.substr(0, 97) + "..." : raw;
      return ScriptError(fileLabel + ":" + std::to_string(lineNo) + ": " + Shorter(what) + " (in \"" + shown + "\")");
    };
    ScriptCommand c;
    c.line = lineNo;
    const std::string& verb = w[0];
    if (verb == "wait") {
      if (w.size() != 2) throw fail("expected \"wait SECONDS\"");
      float s = 0;
      auto [end, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), s);
      // The number must fill the whole word, so "1.5s" fails. "inf" and "nan" do parse as floats,
      // hence the finite test.
      if (ec != std::errc() || end != w[1].data() + w[1].size() || !std::isfinite(s) || s < 0)
        throw fail("expected a number of seconds >= 0, got \"" + w[1] + "\"");
      c.kind = ScriptCommand::Kind::Wait;
      c.seconds = s;
    } else if (verb == "frames") {
      if (w.size() != 2) throw fail("expected \"frames N\"");
      int n = 0;
      auto [end, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), n);
      // "2.5" stops at the dot and is refused, as is a number too big for an int.
      if (ec != std::errc() || end != w[1].data() + w[1].size() || n < 0)
        throw fail("expected a whole number of frames >= 0, got \"" + w[1] + "\"");
      c.kind = ScriptCommand::Kind::Frames;
      c.frames = n;
    } else if (verb == "key") {
      if (w.size() != 3) throw fail("expected \"key down|up|tap NAME\"");
      if (w[1] == "down") c.kind = ScriptCommand::Kind::KeyDown;
      else if (w[1] == "up") c.kind = ScriptCommand::Kind::KeyUp;
      else if (w[1] == "tap") c.kind = ScriptCommand::Kind::KeyTap;
      else throw fail("expected down, up or tap, got \"" + w[1] + "\"");
      auto key = KeyCodeFromName(w[2]);
      if (!key) throw fail("unknown key \"" + w[2] + "\" (letters, digits, Escape, Space, Return, LeftShift, Up, Down, Left, Right)");
      c.key = *key;
    } else if (verb == "tap") {
      if (w.size() != 2) throw fail("expected \"tap OBJECT/PATH\"");
      c.kind = ScriptCommand::Kind::Tap;
      // The path is a single word, so an object whose path has a space cannot be named here.
      c.path = w[1];
    } else if (verb == "call") {
      if (w.size() < 2) throw fail("expected \"call [OBJECT/PATH] COMPONENT.OPERATION [ARG]\"");
      // With a path first, the component and operation come second.
      size_t target = w[1].find('.') != std::string::npos ? 1 : 2;
      // "call Car.Boost" gives target 1 and "call Arena/Car Car.Boost" gives 2. For "call Arena"
      // the target is 2 with only two words, so the size test has to come before the lookup.
      if (target >= w.size() || w[target].find('.') == std::string::npos)
        throw fail("expected COMPONENT.OPERATION");
      if (target == 2) c.path = w[1];
      const std::string& co = w[target];
      c.component = co.substr(0, co.find('.'));
      c.operation = co.substr(co.find('.') + 1);
      const TypeInfo* type = TypeInfo::Find(c.component);
      if (!type) throw fail("unknown component type \"" + c.component + "\"");
      // ScriptPlayer uses the operation it looks up without a null test, so an unknown name has to
      // be refused here.
      if (!type->operation(c.operation)) throw fail(c.component + " has no operation \"" + c.operation + "\"");
      // The count takes in the verb: with target 1 two words are skipped, with target 2 three.
      // With nothing left the argument stays unset rather than becoming an empty string.
      std::string arg = restAfter(line, target + 1);
      if (!arg.empty()) c.argument = arg;
      c.kind = ScriptCommand::Kind::Call;
    } else if (verb == "quit") {
      if (w.size() != 1) throw fail("expected \"quit\"");
      c.kind = ScriptCommand::Kind::Quit;
    } else {
      throw fail("unknown command \"" + verb + "\" (wait, frames, key, tap, call, quit)");
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<ScriptCommand> Script::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ScriptError(file + ": cannot be opened");
  // An empty result is reported as a file over the limit.
  std::optional<std::string> text = ReadAtMost(in, kMaxBytes);
  if (!text) throw ScriptError(file + ": more than " + std::to_string(kMaxBytes >> 20) + " MiB, more than a script can be");
  return Parse(*text, file);
}

}  // namespace ca
