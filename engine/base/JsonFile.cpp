/*
 * Reads a JSON file into a document and names the file and the place within it when that fails.
 * ReadJsonFile checks the file's kind and size, then the library's parser sends its events to
 * LocatingParser. Each handler updates frames_, the stack of open containers, before the base
 * class builds the value, so path() can turn the stack into a place such as cars[2].mass at any
 * moment.
 */
#include "engine/base/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/BoundedRead.h"

namespace ca {
namespace {

using json = nlohmann::json;

// Builds the document like the library's own parser, and besides knows where
// in it the parser is, to name the place of an error, and refuses nesting
// deeper than any content needs before it can exhaust the stack of the
// recursive code that walks the document later.
class LocatingParser : public nlohmann::detail::json_sax_dom_parser<json> {
  using Dom = nlohmann::detail::json_sax_dom_parser<json>;

 public:
  LocatingParser(json& root, std::string file) : Dom(root), file_(std::move(file)) {}

  bool null() { return element() && Dom::null(); }
  bool boolean(bool v) { return element() && Dom::boolean(v); }
  bool number_integer(number_integer_t v) { return element() && Dom::number_integer(v); }
  bool number_unsigned(number_unsigned_t v) { return element() && Dom::number_unsigned(v); }
  bool number_float(number_float_t v, const string_t& text) { return element() && Dom::number_float(v, text); }
  bool string(string_t& v) { return element() && Dom::string(v); }
  bool binary(binary_t& v) { return element() && Dom::binary(v); }
  bool start_object(std::size_t n) { return open(false) && Dom::start_object(n); }
  bool start_array(std::size_t n) { return open(true) && Dom::start_array(n); }
  bool end_object() {
    // The parent's frame is on top again, with its key or index still naming the container just
    // closed.
    frames_.pop_back();
    return Dom::end_object();
  }
  bool end_array() {
    frames_.pop_back();
    return Dom::end_array();
  }
  bool key(string_t& k) {
    // The key stays until the next one replaces it, so an error in the value is reported under its
    // member.
    frames_.back().key = k;
    return Dom::key(k);
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string& token, const Exception& e) {
    // The value that failed was never started: in an array it is the next element.
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    std::string at = frames_.empty() ? "" : " at " + path();
    // The library passes a number too large for a double, such as 1e999, as out_of_range; the
    // exception's type tells it from a syntax error.
    if constexpr (std::is_same_v<Exception, json::out_of_range>)
      throw JsonFileError(file_ + ":" + at + ": the number " + token + " is out of range, expected a number a double can hold");
    throw JsonFileError(file_ + ": not valid JSON" + at + ": " + e.what());
  }

 private:
  struct Frame {
    bool array;
    // Starts at -1 because element() counts up before a value is read, which makes the first one
    // 0.
    long index = -1;  // arrays: the element being read
    std::string key;  // objects: the member being read
  };

  bool element() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  bool open(bool array) {
    // A container is itself an element of the array around it, so the parent counts it before the
    // new frame goes on. In [[1,2],[3 the 3 is at [1][0].
    element();
    // Checked before the push, so exactly kMaxJsonNesting open containers are still accepted.
    if (frames_.size() >= kMaxJsonNesting)
      throw JsonFileError(file_ + ": at " + path() + ": nested more than " + std::to_string(kMaxJsonNesting) +
                       " levels deep, expected a flatter document");
    frames_.push_back({array, -1, {}});
    return true;
  }
  std::string path() const {
    std::string out;
    for (const Frame& f : frames_) {
      if (f.array) out += "[" + std::to_string(std::max(0L, f.index)) + "]";
      else if (!f.key.empty()) out += (out.empty() ? "" : ".") + f.key;
    }
    if (out.empty()) return "the top";
    // Keeps the first 60 and last 80 characters: the outermost and innermost steps help most in
    // finding the place.
    if (out.size() > 160) out = out.substr(0, 60) + "..." + out.substr(out.size() - 80);  // deep nesting
    return out;
  }

  std::string file_;
  std::vector<Frame> frames_;
};

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code overload does not throw; a status that cannot be read ends in the "not a
  // regular file" error below.
  auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) throw JsonFileError(file.string() + ": cannot be opened: no such file");
  if (status.type() == std::filesystem::file_type::directory) throw JsonFileError(file.string() + ": is a folder, expected a JSON file");
  // Tested before opening, since opening a pipe can block until something writes to it.
  if (status.type() != std::filesystem::file_type::regular)
    throw JsonFileError(file.string() + ": is not a regular file, expected a JSON file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonFileError(file.string() + ": cannot be opened");
  std::optional<std::string> text = ReadAtMost(in, kMaxJsonBytes);
  if (!text)
    throw JsonFileError(file.string() + ": more than " + std::to_string(kMaxJsonBytes >> 20) +
                        " MiB, expected a scene, prefab or asset file");
  json doc;
  LocatingParser parser(doc, file.string());
  // sax_parse is a template on the handler's type, so it calls LocatingParser's methods although
  // they only hide the base's. The result can be dropped because parse_error throws instead of
  // returning false.
  json::sax_parse(*text, &parser);
  return doc;
}

}  // namespace ca
