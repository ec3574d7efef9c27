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
// copy) and how many resources hold them. A file whose bytes equal an
// installed font's is not parsed again (one font collection ships under two
// names; each parse of it costs a noticeable part of the start-up).
struct Installed {
  QByteArray bytes;
  int users = 0;
};
std::map<int, Installed>& InstalledFonts() {
  static std::map<int, Installed> fonts;
  return fonts;
}

}  // namespace

FontResource::FontResource() : m_path(DuiLib::CPaintManagerUI::GetInstancePath()) {}

bool FontResource::Load(const DuiLib::CDuiString& relativePath) {
  if (m_id >= 0) return true;
  std::string relative = relativePath.str();
  for (char& c : relative)
    if (c == '\\') c = '/';
  const platform::FileReadResult read =
      platform::ReadWholeFile(m_path.str() + relative, kMaxFontFileSize);
  if (!read.Read()) return false;
  // From memory, as the file may be replaced while the program runs.
  const QByteArray bytes(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
  for (auto& [id, font] : InstalledFonts()) {
    if (font.bytes == bytes) {
      ++font.users;
      m_id = id;
      return true;
    }
  }
  m_id = QFontDatabase::addApplicationFontFromData(bytes);
  if (m_id >= 0) InstalledFonts()[m_id] = {bytes, 1};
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
