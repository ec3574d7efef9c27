#include "dui/render/FontResource.h"

#include <QFile>
#include <QFontDatabase>

#include "dui/core/CPaintManagerUI.h"

FontResource::FontResource() : m_path(DuiLib::CPaintManagerUI::GetInstancePath()) {}

bool FontResource::Load(const DuiLib::CDuiString& relativePath) {
  if (m_id >= 0) return true;
  std::string relative = relativePath.str();
  for (char& c : relative)
    if (c == '\\') c = '/';
  QFile file(QString::fromStdString(m_path.str() + relative));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // From memory, as the file may be replaced while the program runs.
  m_id = QFontDatabase::addApplicationFontFromData(file.readAll());
  return m_id >= 0;
}

void FontResource::Remove() {
  if (m_id < 0) return;
  QFontDatabase::removeApplicationFont(m_id);
  m_id = -1;
}
