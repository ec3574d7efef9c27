#include "app/TextPlaceholders.h"

#include "dui/core/CResourceManager.h"

std::string LoadedLanguageText(const char* id) {
  return DuiLib::CResourceManager::GetInstance()->GetText(id).str();
}

std::string FillInPlaceholders(std::string text, std::initializer_list<std::string> values) {
  size_t at = 0;
  for (const std::string& value : values) {
    at = text.find("%s", at);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    at += value.size();
  }
  return text;
}
