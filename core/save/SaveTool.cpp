/*
 * Backs the command-line tool's two directions: a save file is parsed, decoded and printed as
 * JSON, or JSON is read, encoded and written as a save file. The kind of record is chosen by the
 * root's class name when showing and by the presence of PromoListList when writing. Errors become
 * a prefixed message and an exit code.
 */
#include "core/save/SaveTool.h"

#include <string>

#include <nlohmann/json.hpp>

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "core/nrbf/NrbfError.h"
#include "core/save/RecordJson.h"
#include "core/save/SaveCodec.h"
#include "core/save/SaveFile.h"
#include "engine/base/BoundedRead.h"

namespace ca::save {
namespace {

constexpr const char* kPrefix = "crash-arena save: ";

// Picks the record type from the graph's root class. A root that is not a class object has no name
// to go by, so it is handed to the progress decoder for its error message.
nlohmann::ordered_json Show(const nrbf::Graph& graph) {
  const nrbf::ObjectRecord& root = graph.root();
  const auto* object = std::get_if<nrbf::ClassObject>(&root.body);
  std::string name = object ? object->layout->name : "";
  if (name == PromoDataSrialized::ClassName) return SaveCodec::ToJson(SaveCodec::Decode<PromoDataSrialized>(graph));
  if (name == PlayerDataSerializeable::ClassName || !object)
    return SaveCodec::ToJson(SaveCodec::Decode<PlayerDataSerializeable>(graph));  // names what is wrong
  throw nrbf::NrbfError(root.offset, "the root object is of class " + name + ", neither " +
                                         PlayerDataSerializeable::ClassName + " nor " + PromoDataSrialized::ClassName);
}

}  // namespace

int SaveTool::Show(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  try {
    nlohmann::ordered_json shown = save::Show(SaveCodec::Parse(SaveFile::Read(file)));
    // The text is built in full before the stream gets any of it, so a dump that throws, as on
    // text that is not UTF-8, prints no partial JSON.
    out << shown.dump(2) << "\n";
    return 0;
  } catch (const SaveFileError& e) {
    // This message already names the file; the handler below has to add the path itself.
    err << kPrefix << e.what() << "\n";
  } catch (const std::exception& e) {  // NrbfError, or anything else the bytes cause
    err << kPrefix << file.string() << ": " << e.what() << "\n";
  }
  return kBadInput;
}

int SaveTool::Write(const std::filesystem::path& file, std::istream& in, std::ostream& err) {
  std::optional<std::string> text = ReadAtMost(in, kMaxInput);
  if (!text) {
    err << kPrefix << "the input is more than " << (kMaxInput >> 20) << " MiB, more than a save file's JSON can be\n";
    return kBadInput;
  }
  std::vector<uint8_t> bytes;
  try {
    nlohmann::json j = nlohmann::json::parse(*text);
    if (j.is_object() && j.contains("PromoListList")) bytes = SaveCodec::Encode(SaveCodec::FromJson<PromoDataSrialized>(j));
    else bytes = SaveCodec::Encode(SaveCodec::FromJson<PlayerDataSerializeable>(j));
    // SaveFile::Write checks the size too, but a failure there would return kWriteFailed. Checking
    // here reports an oversized record as bad input.
    SaveFile::CheckSize(file, bytes.size());
  } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number out of range
    err << kPrefix << "the input is not JSON: " << e.what() << "\n";
    return kBadInput;
  } catch (const RecordJsonError& e) {
    err << kPrefix << e.what() << "\n";
    return kBadInput;
  } catch (const SaveFileError& e) {
    err << kPrefix << e.what() << "\n";
    return kBadInput;
  }
  try {
    SaveFile::Write(file, bytes);
  } catch (const SaveFileError& e) {
    err << kPrefix << e.what() << "\n";
    return kWriteFailed;
  }
  return 0;
}

}  // namespace ca::save
