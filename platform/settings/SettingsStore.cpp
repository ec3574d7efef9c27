#include "platform/settings/SettingsStore.h"

#include <fcntl.h>
#include <json/reader.h>
#include <json/value.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileRead.h"
#include "platform/json/JsonStyledWriter.h"
#include "platform/json/JsonTypeName.h"
#include "platform/json/JsonUtf8.h"
#include "platform/paths/DataFolders.h"
#include "platform/trace/DebugOutput.h"

namespace platform {

struct SettingsStore::State {
  Json::Value document{Json::objectValue};
  bool keep_bad_file = false;  // the file on disk could not be read and is not yet set aside
};

namespace {

// A settings file is a few hundred bytes; anything near this is not ours.
constexpr size_t kMaxSettingsFileSize = 1024 * 1024;

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The member's spelling in the object, or none.
std::optional<std::string> FindMember(const Json::Value& object, std::string_view name) {
  if (!object.isObject()) return std::nullopt;
  for (const auto& member : object.getMemberNames())
    if (SameIgnoringAsciiCase(member, name)) return member;
  return std::nullopt;
}

const Json::Value* FindValue(const Json::Value& document, std::string_view key,
                             std::string_view name) {
  auto key_name = FindMember(document, key);
  if (!key_name) return nullptr;
  const Json::Value& values = document[*key_name];
  auto value_name = FindMember(values, name);
  if (!value_name) return nullptr;
  return &values[*value_name];
}

// The folder is made again if it went since the store was read; the atomic
// writer traces why a write failed.
bool WriteSettingsFile(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  return platform::WriteFileAtomically(file.string(), text) == 0;
}

// Whether something stands at path that a rename could keep.
bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

// ---- SettingsKey

std::optional<uint32_t> SettingsKey::QueryDword(std::string_view name) const {
  return store_->QueryDword(path_, name);
}

std::optional<std::string> SettingsKey::QueryString(std::string_view name) const {
  return store_->QueryString(path_, name);
}

bool SettingsKey::SetDword(std::string_view name, uint32_t value) {
  return store_->SetDword(path_, name, value);
}

bool SettingsKey::SetString(std::string_view name, std::string_view value) {
  return store_->SetString(path_, name, value);
}

// ---- SettingsStore

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

SettingsStore::~SettingsStore() = default;

std::filesystem::path SettingsStore::DefaultFile() {
  std::filesystem::path config;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  if (xdg != nullptr && xdg[0] == '/') {
    config = xdg;
  } else {
    // Without any home folder the settings go under the root.
    const std::string home = HomeFolder();
    config = std::filesystem::path(home.empty() ? "/" : home) / ".config";
  }
  return config / "TQ580" / "settings.json";
}

SettingsStore& SettingsStore::Default() {
  static SettingsStore store(DefaultFile());
  return store;
}

SettingsStore::State& SettingsStore::LoadedLocked() {
  if (state_) return *state_;
  state_ = std::make_unique<State>();
  State& state = *state_;

  // An unusable settings folder is told as the data folders are; its file is
  // read all the same where it can be.
  MakeUserFolder(file_.parent_path().string());
  FileReadResult read = ReadWholeFile(file_.string(), kMaxSettingsFileSize);
  const std::string& content = read.bytes;
  if (read.Missing() && read.error == ENOENT) {
    // First use: the file starts with the program key.
    state.document[std::string(kProgramSettingsKey)] = Json::Value(Json::objectValue);
    WriteSettingsFile(file_, WriteStyledJson(state.document));
    return state;
  }
  if (!read.Read()) {
    DebugOutput("settings: cannot read " + file_.string() +
                ", read as empty: " + DescribeReadFailure(read, kMaxSettingsFileSize) + "\n");
  } else {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string errors;
    bool ok = false;
    try {
      ok = reader->parse(content.data(), content.data() + content.size(), &parsed, &errors);
    } catch (const std::exception& e) {
      errors = e.what();
    }
    if (ok && parsed.isObject()) {
      state.document = std::move(parsed);
      CheckDocumentLocked(state);
      return state;
    }
    const size_t zero = content.find('\0');
    const std::string why = ok                     ? std::string("not a JSON object")
                            : zero != content.npos ? "not JSON (a NUL byte at offset " +
                                                         std::to_string(zero) + ")"
                                                   : "not JSON: " + errors;
    DebugOutput("settings: " + file_.string() + " is not a settings document, read as empty: " +
                why + "\n");
  }
  // A file inside a folder that is a file, say, is not there to be kept.
  state.keep_bad_file = Exists(file_);
  // An unusable file reads like a fresh one.
  state.document = Json::Value(Json::objectValue);
  state.document[std::string(kProgramSettingsKey)] = Json::Value(Json::objectValue);
  return state;
}

// The program key holds the values; a file where it holds anything else, or
// that a rewrite would change (text not UTF-8), is kept aside at the next
// write, and a key of the wrong shape is read as empty.
void SettingsStore::CheckDocumentLocked(State& state) {
  const std::optional<std::string> name = FindMember(state.document, kProgramSettingsKey);
  if (!name) state.document[std::string(kProgramSettingsKey)] = Json::Value(Json::objectValue);
  Json::Value& values = state.document[name.value_or(std::string(kProgramSettingsKey))];
  if (values.isObject()) {
    if (HoldsTextNotUtf8(state.document)) {
      DebugOutput("settings: " + file_.string() +
                  " holds text that is not UTF-8; the file is kept as .bad when next written\n");
      state.keep_bad_file = true;
    }
    return;
  }
  DebugOutput("settings: " + file_.string() + ": \"" + *name + "\" holds no values (" +
              JsonTypeName(values) + "); read as empty, the file is kept as .bad when next written\n");
  values = Json::Value(Json::objectValue);
  state.keep_bad_file = true;
}

std::optional<SettingsKey> SettingsStore::OpenKey(std::string_view path) {
  std::lock_guard lock(mutex_);
  State& state = LoadedLocked();
  auto name = FindMember(state.document, path);
  if (!name || !state.document[*name].isObject()) return std::nullopt;
  return SettingsKey(*this, *name);
}

std::optional<uint32_t> SettingsStore::QueryDword(std::string_view key, std::string_view name) {
  std::lock_guard lock(mutex_);
  const Json::Value* value = FindValue(LoadedLocked().document, key, name);
  if (value == nullptr) return std::nullopt;
  // Only a JSON integer in the DWORD range is a DWORD; 3.0, -1 or "3" are not.
  if (value->type() == Json::intValue) {
    Json::LargestInt number = value->asLargestInt();
    if (number < 0 || number > 0xFFFFFFFFll) return std::nullopt;
    return static_cast<uint32_t>(number);
  }
  if (value->type() == Json::uintValue) {
    Json::LargestUInt number = value->asLargestUInt();
    if (number > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<uint32_t>(number);
  }
  return std::nullopt;
}

std::optional<std::string> SettingsStore::QueryString(std::string_view key, std::string_view name) {
  std::lock_guard lock(mutex_);
  const Json::Value* value = FindValue(LoadedLocked().document, key, name);
  if (value == nullptr || value->type() != Json::stringValue) return std::nullopt;
  return value->asString();
}

bool SettingsStore::SetDword(std::string_view key, std::string_view name, uint32_t value) {
  return SetValue(key, name, Json::Value(static_cast<Json::UInt>(value)));
}

bool SettingsStore::SetString(std::string_view key, std::string_view name, std::string_view value) {
  return SetValue(key, name, Json::Value(std::string(value)));
}

bool SettingsStore::SetValue(std::string_view key, std::string_view name,
                             const Json::Value& value) {
  std::lock_guard lock(mutex_);
  State& state = LoadedLocked();
  Json::Value next = state.document;
  std::string key_name = FindMember(next, key).value_or(std::string(key));
  Json::Value& values = next[key_name];
  if (!values.isObject()) {
    if (!values.isNull())
      DebugOutput("settings: " + file_.string() + ": \"" + key_name +
                  "\" is no object; replaced to hold \"" + std::string(name) + "\"\n");
    values = Json::Value(Json::objectValue);
  }
  values[FindMember(values, name).value_or(std::string(name))] = value;

  if (state.keep_bad_file) {
    // The unreadable file is kept for the user before anything replaces it.
    std::filesystem::path bad = file_;
    bad += ".bad";
    if (::rename(file_.c_str(), bad.c_str()) != 0 && errno != ENOENT) {
      DebugOutput("settings: cannot keep " + file_.string() + " as " + bad.string() + ": " +
                  std::strerror(errno) + "\n");
      return false;
    }
    DebugOutput("settings: kept the unusable file as " + bad.string() + "\n");
    state.keep_bad_file = false;
  }
  if (!WriteSettingsFile(file_, WriteStyledJson(next))) return false;
  state.document = std::move(next);
  return true;
}

}  // namespace platform
