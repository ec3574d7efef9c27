#pragma once

#include <optional>
#include <string>

#include "app/ActionGroupOwner.h"
#include "dui/CDuiString.h"

// The program's language: the stored choice (settings key "LANGUAGE", a
// Language_ID) as an index of Language.config, the index chosen, and
// applying an index to the texts and the fonts.
class LanguageChoice {
 public:
  class Owner : public virtual ActionGroupOwner {
   public:
    virtual std::string GetDefaultDataFolder() const = 0;
    // New texts are loaded: the tray menu and the open child windows follow.
    virtual void OnLanguageApplied() = 0;

   protected:
    ~Owner() = default;
  };

  explicit LanguageChoice(Owner& owner) : owner_(owner) {}

  // The stored choice becomes the current index; returns it.
  int ChooseStored();
  // Another index chosen (the settings window's list); the previous index,
  // or none when Language.config has no such entry.
  std::optional<int> Choose(size_t index);
  // Applies the index: fonts, texts, the stored id. A language that cannot
  // be applied leaves everything as it is.
  void Apply(int n);

  int ReadLanguageIndex();
  void WriteLanguageId(int id);
  void SetUiFont(const DuiLib::CDuiString& face);

  int Current() const { return current_; }
  int Applied() const { return applied_; }

 private:
  Owner& owner_;
  int current_ = -1;
  int applied_ = -1;  // the index last applied
  DuiLib::CDuiString file_ = "lan_cn.xml";
};

// Loads the texts of the stored language (English where it lacks an id)
// without fonts or windows and without storing the choice: for a box shown
// before the main window exists.
void LoadStoredLanguageTexts(const std::string& defaultDataFolder);
