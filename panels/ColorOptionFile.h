#pragma once

#include <json/value.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The colour picker's memory, color_option_info.config: preset colours,
// collection slots and both selections under "coloroptioninfo". The user's
// copy lies in the user data folder, the shipped one in DefaultData.

inline constexpr int kColorOptionCount = 20;
inline constexpr char kColorOptionInfoKey[] = "coloroptioninfo";
inline constexpr char kPresetColorsKey[] = "palletDialogcoloroption";
inline constexpr char kPresetSelectKey[] = "palletDialogcoloroption_selectitem";
inline constexpr char kCollectedColorsKey[] = "palletDialogcollectcoloroption";
inline constexpr char kCollectedSelectKey[] = "palletDialogcollectcoloroption_selectitem";
inline constexpr char kColorKey[] = "color";
inline constexpr char kUserDataKey[] = "UserData";

// Exactly eight hexadecimal digits (either case), read as AARRGGBB.
std::optional<uint32_t> ParseColorHex(std::string_view text);

// One stored collection slot: its colour and its option's user data ("1"
// when the slot holds a colour of the user).
struct CollectedColor {
  uint32_t color = 0xFFFFFFFF;
  std::string userData;
};
// The slots of a document; an entry that is missing or of the wrong shape
// (no object, a colour that is not eight hex digits, user data that is not
// text) is empty. Entries past the twentieth are ignored.
std::array<std::optional<CollectedColor>, kColorOptionCount> ReadCollectedColors(
    const Json::Value& document);
// The stored preset selection when it is an integer naming a preset.
std::optional<int> ReadSelectedPreset(const Json::Value& document);

class ColorOptionFile {
 public:
  // Folders end in '/'; an empty user folder means nowhere to keep the file.
  ColorOptionFile(std::string userFolder, std::string defaultFolder);
  // The program's data folders.
  static ColorOptionFile FromDataFolders();

  // Makes the user's file usable when the dialog opens: a missing file is
  // replaced by the default, copied byte for byte; a damaged one (unreadable,
  // too large, not a regular file, not JSON, root or "coloroptioninfo" no
  // object) too, once it is kept as .bad. A damaged file that cannot be kept
  // stays in place; the dialog then works from the default held in memory
  // and saves write nothing.
  void Prepare();
  // The document to load from: the user's file when usable, otherwise the
  // default held in memory (null when there is none).
  Json::Value ReadForLoad() const;
  // Reads the user's file, lets `change` replace its own members of
  // "coloroptioninfo" and writes the whole document back. Members of the
  // wrong type on the way are replaced by fresh ones. False, with a trace
  // line, when nothing was written.
  bool Update(const std::function<void(Json::Value& info)>& change);

  const std::string& UserPath() const { return m_userPath; }
  const std::string& DefaultPath() const { return m_defaultPath; }

 private:
  enum class FileState { Missing, Damaged, Usable };
  // reason: why a damaged file cannot be used, in a few words. notUtf8: a
  // usable file holds text a rewrite would change, so it is kept first.
  static FileState Read(const std::string& path, Json::Value& document,
                        std::string* reason = nullptr, bool* notUtf8 = nullptr);

  std::string m_userPath;
  std::string m_defaultPath;
  bool m_keepUserFile = false;  // damaged and not kept aside: never written over
  Json::Value m_default;
};
