// Any bytes as the user's color_option_info.config, as the colour picker
// meets it: prepared when it opens, read for its controls and changed by a
// save. The shipped default is good, so the dialog always has a document;
// opening never loses the user's bytes (in place or kept as .bad; an empty
// file holds nothing), and a save leaves a document whose "coloroptioninfo"
// is an object holding the change.
#include <cstddef>
#include <cstdint>
#include <string>

#include "panels/ColorOptionFile.h"
#include "storage/JsonReader.h"
#include "tests/fuzz/FuzzFolder.h"

using namespace fuzzfolder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Clear();
  const fs::path user = Folder() / "color_option_info.config";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Write(user, bytes);

  ColorOptionFile file(Folder().string() + "/", TQ580_DEFAULT_DATA_DIR);
  file.Prepare();
  if (size > 0 && !Kept(user, bytes)) std::abort();
  const Json::Value shown = file.ReadForLoad();
  if (!shown.isObject() || !shown[kColorOptionInfoKey].isObject()) std::abort();

  const std::string before = Read(user);
  if (!file.Update([](Json::Value& info) { info[kCollectedSelectKey] = 3; })) std::abort();
  const std::optional<Json::Value> saved = ParseJsonText(Read(user));
  if (!saved || !saved->isObject()) std::abort();
  const Json::Value& info = (*saved)[kColorOptionInfoKey];
  if (!info.isObject() || !(info[kCollectedSelectKey] == 3)) std::abort();
  // What opening left was a usable document (or the default): the save may replace it.
  const std::optional<Json::Value> prior = ParseJsonText(std::string_view(before).substr(0, before.find('\0')));
  if (!(prior && prior->isObject() && (*prior)[kColorOptionInfoKey].isObject())) std::abort();
  return 0;
}
