#include "storage/DefaultProfileNames.h"

#include <iterator>

using DuiLib::CDuiString;

const char* DefaultNamePattern(int languageIndex) {
  if (languageIndex >= 0 && languageIndex < static_cast<int>(std::size(DefaultProfileNames)) &&
      DefaultProfileNames[languageIndex]) {
    return DefaultProfileNames[languageIndex];
  }
  return DefaultProfileNames[kFallbackNameLanguage];
}

CDuiString MakeDefaultProfileName(int languageIndex, int number) {
  CDuiString name;
  name.Format(DefaultNamePattern(languageIndex), number);
  return name;
}

bool IsDefaultProfileName(const CDuiString& name, int languageIndex, int number) {
  return name.CompareCaseFolded(MakeDefaultProfileName(languageIndex, number).view()) == 0;
}

std::optional<int> DefaultProfileNameNumber(const CDuiString& name) {
  // Every pattern ends in its number, so only a name ending in a digit can match.
  const char32_t last = name.GetAt(name.GetLength() - 1);
  if (last < U'0' || last > U'9') return std::nullopt;
  for (int number = 1; number <= kMaxDefaultNameNumber; ++number) {
    for (int language = 0; language < static_cast<int>(std::size(DefaultProfileNames)); ++language) {
      if (DefaultProfileNames[language] && IsDefaultProfileName(name, language, number)) {
        return number;
      }
    }
  }
  return std::nullopt;
}
