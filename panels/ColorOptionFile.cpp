#include "panels/ColorOptionFile.h"

#include <cerrno>
#include <cstring>

#include "dui/core/CControlUI.h"
#include "platform/files/AtomicFile.h"
#include "platform/paths/DataFolders.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/ProfileFileSafety.h"

namespace {

constexpr char kFileName[] = "color_option_info.config";

bool IsUsableShape(const Json::Value& document) {
  return document.isObject() && JsonMember(document, kColorOptionInfoKey).isObject();
}

}  // namespace

std::optional<uint32_t> ParseColorHex(std::string_view text) {
  DWORD value = 0;
  size_t digits = 0;
  // Eight bare digits: a "#" or "0x" in front would leave fewer.
  if (text.size() != 8 || !DuiLib::ParseUIHex(text, value, &digits) || digits != 8)
    return std::nullopt;
  return value;
}

std::array<std::optional<CollectedColor>, kColorOptionCount> ReadCollectedColors(
    const Json::Value& document) {
  std::array<std::optional<CollectedColor>, kColorOptionCount> slots;
  const Json::Value& entries =
      JsonMember(JsonMember(document, kColorOptionInfoKey), kCollectedColorsKey);
  for (int i = 0; i < kColorOptionCount; ++i) {
    const Json::Value& entry = JsonItem(entries, i);
    const Json::Value& color = JsonMember(entry, kColorKey);
    const Json::Value& userData = JsonMember(entry, kUserDataKey);
    if (!color.isString() || !(userData.isNull() || userData.isString())) continue;
    const std::optional<uint32_t> value = ParseColorHex(JsonString(color));
    if (!value) continue;
    slots[static_cast<size_t>(i)] = CollectedColor{*value, JsonString(userData)};
  }
  return slots;
}

std::optional<int> ReadSelectedPreset(const Json::Value& document) {
  const Json::Value& item = JsonMember(JsonMember(document, kColorOptionInfoKey), kPresetSelectKey);
  if (!item.isIntegral()) return std::nullopt;
  const int index = JsonInt(item);
  if (index < 0 || index >= kColorOptionCount) return std::nullopt;
  return index;
}

ColorOptionFile::ColorOptionFile(std::string userFolder, std::string defaultFolder)
    : m_userPath(userFolder.empty() ? std::string() : userFolder + kFileName),
      m_defaultPath(defaultFolder + kFileName) {}

ColorOptionFile ColorOptionFile::FromDataFolders() {
  return ColorOptionFile(platform::GetUserDataFolder(), platform::GetDefaultDataFolder());
}

ColorOptionFile::FileState ColorOptionFile::Read(const std::string& path, Json::Value& document,
                                                 std::string* reason, bool* notUtf8) {
  document = Json::Value();
  if (path.empty()) return FileState::Missing;
  StoredDocument stored = ReadStoredDocument(DuiLib::CDuiString(path));
  if (stored.state == StoredDocument::State::Missing) return FileState::Missing;
  if (stored.Damaged()) {
    if (reason) *reason = stored.reason;
    return FileState::Damaged;
  }
  if (!IsUsableShape(stored.root)) {
    if (reason) *reason = std::string("no \"") + kColorOptionInfoKey + "\" object";
    return FileState::Damaged;
  }
  if (notUtf8) *notUtf8 = stored.notUtf8;
  document = std::move(stored.root);
  return FileState::Usable;
}

void ColorOptionFile::Prepare() {
  m_keepUserFile = false;
  Json::Value user;
  std::string reason;
  const FileState state = Read(m_userPath, user, &reason);
  if (state == FileState::Usable) return;
  if (Read(m_defaultPath, m_default) != FileState::Usable) {
    m_default = Json::Value();
    DebugOutput("colour options: no usable default " + m_defaultPath + "\n");
  }
  if (m_userPath.empty()) return;
  // A damaged file is kept as .bad before the default replaces it; when it
  // cannot be kept, it stays and saves write nothing.
  if (state == FileState::Damaged &&
      (m_default.isNull() || !KeepBadCopy(DuiLib::CDuiString(m_userPath), reason))) {
    m_keepUserFile = true;
    DebugOutput("colour options: " + m_userPath + " cannot be used (" + reason +
                "); left as it is\n");
    return;
  }
  if (m_default.isNull()) return;
  const std::string bytes = JsonFileHelper::ReadFileText(DuiLib::CDuiString(m_defaultPath));
  if (const int error = platform::WriteFileAtomically(m_userPath, bytes); error != 0) {
    DebugOutput("colour options: the default could not be copied to " + m_userPath + " (" +
                std::strerror(error) + ")\n");
  }
}

Json::Value ColorOptionFile::ReadForLoad() const {
  Json::Value user;
  if (!m_keepUserFile && Read(m_userPath, user) == FileState::Usable) return user;
  return m_default;
}

bool ColorOptionFile::Update(const std::function<void(Json::Value& info)>& change) {
  Json::Value document;
  std::string reason;
  bool notUtf8 = false;
  const FileState state =
      m_userPath.empty() ? FileState::Missing : Read(m_userPath, document, &reason, &notUtf8);
  if (notUtf8) reason = kNotUtf8Reason;
  const bool keep = m_keepUserFile || ((state == FileState::Damaged || notUtf8) &&
                                       !KeepBadCopy(DuiLib::CDuiString(m_userPath), reason));
  if (m_userPath.empty() || keep) {
    DebugOutput("colour options: " + (m_userPath.empty() ? std::string("no user folder") : m_userPath) +
                " not saved\n");
    return false;
  }
  if (state != FileState::Usable)
    document = IsUsableShape(m_default) ? m_default : Json::Value(Json::objectValue);
  const JsonRepairContext repairs(m_userPath);
  change(WritableMember(document, kColorOptionInfoKey));
  if (const int error = JsonFileHelper::WriteStyledJsonFile(document, DuiLib::CDuiString(m_userPath));
      error != 0) {
    DebugOutput("colour options: " + m_userPath + " not saved (" + std::strerror(error) + ")\n");
    return false;
  }
  return true;
}
