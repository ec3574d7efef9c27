// Any bytes as the user's AudioFile.json, loaded at start and then written by
// a confirmed music window. The styles always come from somewhere (the
// default is good); loading never loses the user's bytes (in place or kept
// as .bad; an empty file holds nothing); a write replaces only a JSON object
// and keeps anything else aside; the written file is a JSON object whose
// "Device" is the one written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/json/JsonUtf8.h"
#include "storage/AudioStyleFile.h"
#include "storage/JsonReader.h"
#include "tests/fuzz/FuzzFolder.h"

using namespace fuzzfolder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Clear();
  const fs::path user = Folder() / "AudioFile.json";
  const fs::path defaults = Folder() / "default.json";
  Write(defaults, R"({"Device": {"AudioLightInfo": {"nAudioStyle": 1, "nStyleR0": 9}}})");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Write(user, bytes);

  const Json::Value device =
      LoadAudioFileDevice(DuiLib::CDuiString(user.string()), DuiLib::CDuiString(defaults.string()));
  if (!device.isObject()) std::abort();
  if (size > 0 && !Kept(user, bytes)) std::abort();
  const std::string before = Read(user);

  // As the music window writes: its styles replace whatever "AudioLightInfo" held.
  Json::Value styles = device;
  if (!styles["AudioLightInfo"].isObject()) styles["AudioLightInfo"] = Json::Value(Json::objectValue);
  styles["AudioLightInfo"]["nStyleG0"] = 4;
  if (WriteAudioFileDevice(styles, DuiLib::CDuiString(user.string())) != 0) std::abort();
  const std::optional<Json::Value> written = ParseJsonText(Read(user));
  if (!written || !written->isObject() || !((*written)["Device"] == WithUtf8Text(styles)))
    std::abort();
  const std::optional<Json::Value> prior = ParseJsonText(std::string_view(before).substr(0, before.find('\0')));
  if (!(prior && prior->isObject()) && !before.empty() && !Kept(user, before)) std::abort();
  return 0;
}
