#include "panels/ColorOptionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/AtomicFile.h"
#include "platform/paths/DataFolders.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"

namespace {

constexpr char kFileName[] = "color_option_info.config";

bool IsUsableShape(const Json::Value& document) {
  return document.isObject() && JsonMember(document, kColorOptionInfoKey).isObject();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<uint32_t> ParseColorHex(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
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

ColorOptionFile::FileState ColorOptionFile::Read(const std::string& path, Json::Value& document) {
  document = Json::Value();
  if (path.empty()) return FileState::Missing;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? FileState::Missing : FileState::Unreadable;
  if (!S_ISREG(info.st_mode)) return FileState::Unreadable;
  // Opened once here so a file we may not read is told from a broken one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileState::Unreadable;
  char probe = 0;
  const ssize_t got = ::read(fd, &probe, 1);
  ::close(fd);
  if (got < 0) return FileState::Unreadable;
  document = JsonFileHelper::ReadJsonFile(DuiLib::CDuiString(path));
  return IsUsableShape(document) ? FileState::Usable : FileState::Malformed;
}

void ColorOptionFile::Prepare() {
  m_userUnreadable = false;
  Json::Value user;
  const FileState state = Read(m_userPath, user);
  if (state == FileState::Usable) return;
  if (Read(m_defaultPath, m_default) != FileState::Usable) {
    m_default = Json::Value();
    DebugOutput("colour options: no usable default " + m_defaultPath + "\n");
  }
  if (state == FileState::Unreadable) {
    m_userUnreadable = true;
    DebugOutput("colour options: " + m_userPath + " cannot be read; left as it is\n");
    return;
  }
  if (m_default.isNull() || m_userPath.empty()) return;
  const std::string bytes = JsonFileHelper::ReadFileText(DuiLib::CDuiString(m_defaultPath));
  if (const int error = platform::WriteFileAtomically(m_userPath, bytes); error != 0) {
    DebugOutput("colour options: the default could not be copied to " + m_userPath + " (" +
                std::strerror(error) + ")\n");
  }
}

Json::Value ColorOptionFile::ReadForLoad() const {
  Json::Value user;
  if (!m_userUnreadable && Read(m_userPath, user) == FileState::Usable) return user;
  return m_default;
}

bool ColorOptionFile::Update(const std::function<void(Json::Value& info)>& change) {
  Json::Value document;
  const FileState state = Read(m_userPath, document);
  if (m_userPath.empty() || state == FileState::Unreadable) {
    DebugOutput("colour options: " + (m_userPath.empty() ? std::string("no user folder") : m_userPath) +
                " not saved\n");
    return false;
  }
  if (state != FileState::Usable)
    document = IsUsableShape(m_default) ? m_default : Json::Value(Json::objectValue);
  change(WritableMember(document, kColorOptionInfoKey));
  if (const int error = JsonFileHelper::WriteStyledJsonFile(document, DuiLib::CDuiString(m_userPath));
      error != 0) {
    DebugOutput("colour options: " + m_userPath + " not saved (" + std::strerror(error) + ")\n");
    return false;
  }
  return true;
}
