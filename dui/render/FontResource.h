#pragma once

#include "dui/CDuiString.h"

// One private font file next to the executable, installed for this process
// only until Remove.
class FontResource {
 public:
  FontResource();
  ~FontResource() = default;
  FontResource(const FontResource&) = delete;
  FontResource& operator=(const FontResource&) = delete;

  // Installs the font at the relative path (backslashes or slashes) below
  // the executable's folder. False when the file is missing or no font. A
  // file of the same bytes as an installed font shares that font.
  bool Load(const DuiLib::CDuiString& relativePath);
  void Remove();
  bool IsLoaded() const { return m_id >= 0; }
  // The font database's id; resources of equal bytes share one.
  int Id() const { return m_id; }

 private:
  DuiLib::CDuiString m_path;
  int m_id = -1;
};
