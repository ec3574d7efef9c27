#include "dui/render/FontResource.h"

#include <QByteArray>
#include <QFontDatabase>

#include "dui/core/CPaintManagerUI.h"
#include "platform/files/FileRead.h"

namespace {

// The largest of the shipped fonts (a CJK collection) is a few tens of MiB.
constexpr size_t kMaxFontFileSize = 256 * 1024 * 1024;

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
  m_id = QFontDatabase::addApplicationFontFromData(
      QByteArray(read.bytes.data(), static_cast<qsizetype>(read.bytes.size())));
  return m_id >= 0;
}

void FontResource::Remove() {
  if (m_id < 0) return;
  QFontDatabase::removeApplicationFont(m_id);
  m_id = -1;
}
