#include "dui/render/FontResource.h"

#include <QByteArray>
#include <QFontDatabase>

#include <map>

#include "dui/core/CPaintManagerUI.h"
#include "platform/files/FileRead.h"

namespace {

// The largest of the shipped fonts (a CJK collection) is a few tens of MiB.
constexpr size_t kMaxFontFileSize = 256 * 1024 * 1024;

// Fonts installed so far by id: their bytes (shared with the font database's
// copy), the file they came from and how many resources hold them. The same
// file under another name (a link) is not read again, and a file whose bytes
// equal an installed font's is not parsed again: one font collection of
// tens of MiB ships under two names, and reading or parsing it is most of the
// start-up.
struct Installed {
  QByteArray bytes;
  platform::FileIdentity file;
  int users = 0;
};

std::map<int, Installed>& InstalledFonts() {
  static std::map<int, Installed> fonts;
  return fonts;
}

// The installed font that `same` picks: shared by one more resource.
template <typename Same>
int Share(Same same) {
  for (auto& [id, font] : InstalledFonts()) {
    if (same(font)) {
      ++font.users;
      return id;
    }
  }
  return -1;
}

}  // namespace

FontResource::FontResource() : m_path(DuiLib::CPaintManagerUI::GetInstancePath()) {}

bool FontResource::Load(const DuiLib::CDuiString& relativePath) {
  if (m_id >= 0) return true;
  std::string relative = relativePath.str();
  for (char& c : relative)
    if (c == '\\') c = '/';
  const std::string path = m_path.str() + relative;
  if (const auto file = platform::IdentifyFile(path)) {
    if ((m_id = Share([&](const Installed& font) { return font.file == *file; })) >= 0) return true;
  }
  // From memory, as the file may be replaced while the program runs; read
  // straight into the array the font database keeps.
  QByteArray bytes;
  const platform::FileReadResult read =
      platform::ReadWholeFileInto(path, kMaxFontFileSize, [&bytes](size_t size) {
        bytes = QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
        return bytes.data();
      });
  if (!read.Read()) return false;
  if ((m_id = Share([&](const Installed& font) { return font.bytes == bytes; })) >= 0) return true;
  m_id = QFontDatabase::addApplicationFontFromData(bytes);
  if (m_id >= 0) InstalledFonts()[m_id] = {bytes, read.identity, 1};
  return m_id >= 0;
}

void FontResource::Remove() {
  if (m_id < 0) return;
  auto found = InstalledFonts().find(m_id);
  if (found == InstalledFonts().end() || --found->second.users <= 0) {
    if (found != InstalledFonts().end()) InstalledFonts().erase(found);
    QFontDatabase::removeApplicationFont(m_id);
  }
  m_id = -1;
}
