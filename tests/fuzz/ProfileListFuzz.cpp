// ProfileList.ini as a start finds it, with arbitrary bytes, beside one good
// profile file. The start always ends with a usable list (every entry an
// object with a safe id, the selection inside it); a stored list is the one
// returned, and an unstored one made no profile file; and bytes that were no
// JSON object are kept as a .bad copy before anything replaces them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "storage/JsonReader.h"
#include "storage/ProfileListFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
  static char name[] = "/dev/shm/tq580-fuzz-list-XXXXXX";
  static const fs::path folder = [] {
    if (!mkdtemp(name)) std::abort();
    // libFuzzer ends by exit(); the folder and what the last input left go then.
    std::atexit([] {
      std::error_code error;
      fs::remove_all(name, error);
    });
    return fs::path(name);
  }();
  return folder;
}

void Write(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

constexpr const char* kGoodId = "2024_01_01_00_00_00_000";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& folder = Folder();
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  Write(folder / "template.Json", R"({"profilename": "T", "Device": [{"LightInfo": {}}]})");
  Write(folder / (std::string(kGoodId) + ".Json"),
        std::string(R"({"profilename": "Erste", "profileUUID": ")") + kGoodId + R"("})");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Write(folder / "ProfileList.ini", bytes);

  const ProfileListFile file(DuiLib::CDuiString(folder.string() + "/"),
                             DuiLib::CDuiString((folder / "template.Json").string()));
  bool stored = false;
  const Json::Value list = file.LoadForStart(1, &stored);

  const Json::Value& entries = list["profilelist"];
  if (!entries.isArray() || entries.empty()) std::abort();
  for (const Json::Value& entry : entries) {
    const std::optional<std::string> id = ProfileListFile::SafeId(entry);
    if (!id) std::abort();
  }
  const Json::Value& select = list["profileselect"];
  if (!select.isInt64() || select.asInt64() < 0 ||
      select.asInt64() >= static_cast<int64_t>(entries.size()))
    std::abort();
  // An unstored list makes no profile file: nothing would name it.
  if (!stored) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".Json") && name != "template.Json" && name != std::string(kGoodId) + ".Json")
        std::abort();
    }
  }
  if (stored) {
    const std::optional<Json::Value> written = ParseJsonText(Read(folder / "ProfileList.ini"));
    if (!written || !(*written == list)) std::abort();
  }
  // Bytes that were no JSON object survive as a copy (an empty file holds nothing to keep).
  const std::optional<Json::Value> original = ParseJsonText(bytes);
  if (size > 0 && (!original || !original->isObject()) && Read(folder / "ProfileList.ini") != bytes) {
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("ProfileList.ini.") && name.ends_with(".bad") && Read(entry.path()) == bytes)
        kept = true;
    }
    if (!kept) std::abort();
  }
  return 0;
}
