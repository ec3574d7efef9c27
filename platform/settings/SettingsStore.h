#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Json {
class Value;
}

namespace platform {

// The key every store holds from its creation on.
inline constexpr std::string_view kProgramSettingsKey = "SOFTWARE\\TQ580";

class SettingsStore;

// An open key of the settings store. Key paths and value names compare
// without regard to ASCII case, as registry keys do.
class SettingsKey {
 public:
  // A value of another type, or out of range, reads as absent.
  std::optional<uint32_t> QueryDword(std::string_view name) const;
  std::optional<std::string> QueryString(std::string_view name) const;

  // Writes the whole file at once; false (with a trace line) when it could not be written.
  bool SetDword(std::string_view name, uint32_t value);
  bool SetString(std::string_view name, std::string_view value);

  const std::string& path() const { return path_; }

 private:
  friend class SettingsStore;
  SettingsKey(SettingsStore& store, std::string path) : store_(&store), path_(std::move(path)) {}

  SettingsStore* store_;
  std::string path_;
};

// What the program kept in the registry, as one JSON file: an object of key
// paths, each an object of values (DWORDs as integers, strings as strings).
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // ${XDG_CONFIG_HOME:-~/.config}/TQ580/settings.json
  static std::filesystem::path DefaultFile();
  // The user's store, at DefaultFile() as it was on first use.
  static SettingsStore& Default();

  // The key, if the store has it; keys are never created by opening.
  std::optional<SettingsKey> OpenKey(std::string_view path);

  const std::filesystem::path& file() const { return file_; }

 private:
  friend class SettingsKey;

  struct State;

  std::optional<uint32_t> QueryDword(std::string_view key, std::string_view name);
  std::optional<std::string> QueryString(std::string_view key, std::string_view name);
  bool SetDword(std::string_view key, std::string_view name, uint32_t value);
  bool SetString(std::string_view key, std::string_view name, std::string_view value);
  bool SetValue(std::string_view key, std::string_view name, const Json::Value& value);
  State& LoadedLocked();
  void CheckDocumentLocked(State& state);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::unique_ptr<State> state_;  // null until first use
};

}  // namespace platform
