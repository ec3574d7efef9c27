#pragma once

// Minimal windows and pages behind the main window's child-window interfaces:
// real skin windows that record what the main window asks of them and, once
// their modal loop runs, play a script and close.
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "dui/core/CResourceManager.h"
#include "dui/window/WindowImplBase.h"
#include "messages/AppMessages.h"
#include "messages/ChildWindowInterfaces.h"

namespace apptest {

inline constexpr UINT kRunScriptMsg = 0x7F01;

// A skin window whose modal loop runs `script` and then closes with `result`.
class ScriptedWindow : public DuiLib::WindowImplBase {
 public:
  explicit ScriptedWindow(const char* skin) : m_skin(skin) {}
  LPCTSTR GetWindowClassName() const override { return "ScriptedWindow"; }
  DuiLib::CDuiString GetSkinFile() override { return m_skin; }
  void InitWindow() override { PostMessage(kRunScriptMsg); }
  LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) override {
    handled = false;
    if (msg == kRunScriptMsg) {
      shownAt = GetHost()->GetScreenRect();
      if (script) script();
      Close(result);
    } else if (msg == UWM_LANGUAGE_CHANGED_MSG) {
      languageMessages.emplace_back(wParam, lParam);
      textAtLanguageMessage = DuiLib::CResourceManager::GetInstance()->GetText("skin_image_text");
    }
    return 0;
  }

  std::function<void()> script;
  UINT result = 0;
  DuiLib::RECT shownAt{};
  std::vector<std::pair<WPARAM, LPARAM>> languageMessages;
  DuiLib::CDuiString textAtLanguageMessage;

 protected:
  void OnFinalMessage(HWND) override {}

 private:
  const char* m_skin;
};

struct SettingsRecord {
  int dpi = 0;
  HWND parent = nullptr;
  int language = -2;
  std::vector<DeviceVersionInfo> items;
  DuiLib::RECT shownAt{};
  std::vector<std::pair<WPARAM, LPARAM>> languageMessages;
  DuiLib::CDuiString textAtLanguageMessage;
  int opened = 0;
};

class StandInSettingsWnd : public ISettingsWnd {
 public:
  StandInSettingsWnd(SettingsRecord* record, std::function<void(HWND)> script)
      : m_record(record) {
    ++record->opened;
    m_window.script = [this, script] {
      if (script) script(m_window.GetHWND());
    };
  }
  ~StandInSettingsWnd() override {
    m_record->shownAt = m_window.shownAt;
    m_record->languageMessages = m_window.languageMessages;
    m_record->textAtLanguageMessage = m_window.textAtLanguageMessage;
  }
  DuiLib::CWindowWnd& Window() override { return m_window; }
  void SetDPI(int dpi) override {
    m_record->dpi = dpi;
    m_window.GetPaintManager().SetDPI(dpi);
  }
  DuiLib::SIZE GetWindowSize() override {
    const DuiLib::RECT rect = m_window.GetHost()->GetScreenRect();
    return {rect.right - rect.left, rect.bottom - rect.top};
  }
  void SetParentInfo(HWND parent, int language) override {
    m_record->parent = parent;
    m_record->language = language;
  }
  void SetDeviceVersionList(std::vector<DeviceVersionInfo> items) override {
    m_record->items = std::move(items);
  }

 private:
  SettingsRecord* m_record;
  ScriptedWindow m_window{"setwnd.xml"};
};

struct ColorPickerRecord {
  int dpi = 0;
  uint32_t shownColor = 0;
  int enable7Color = -1;
  int opened = 0;
};

class StandInColorPicker : public IColorPickerWnd {
 public:
  StandInColorPicker(ColorPickerRecord* record, bool confirm, uint32_t chosen)
      : m_record(record), m_chosen(chosen) {
    ++record->opened;
    m_window.result = confirm ? 1 : 0;
  }
  DuiLib::CWindowWnd& Window() override { return m_window; }
  void SetDPI(int dpi) override { m_record->dpi = dpi; }
  void SetColor(uint32_t argb) override { m_record->shownColor = argb; }
  void Enable7Color(bool enable) override { m_record->enable7Color = enable ? 1 : 0; }
  uint32_t GetColor() override { return m_chosen; }

 private:
  ColorPickerRecord* m_record;
  uint32_t m_chosen;
  ScriptedWindow m_window{"PalletDialog.xml"};
};

// A mouse page's DPI stages, kept in memory.
struct DpiStageRecord {
  std::map<int, uint32_t> swatches;
  std::vector<DpiStage> stages = std::vector<DpiStage>(5);
  int saves = 0;
  std::vector<std::vector<int>> writes;
};

class StandInDpiStagePage : public IDpiStagePage {
 public:
  explicit StandInDpiStagePage(DpiStageRecord* record) : m_record(record) {}
  int GetDpiStageLimit() override { return 5; }
  uint32_t GetDpiStageColour(int stage) override { return m_record->swatches[stage]; }
  void SetDpiStageColour(int stage, uint32_t colour) override { m_record->swatches[stage] = colour; }
  std::vector<DpiStage> GetDpiStages() override { return m_record->stages; }
  void SetDpiStages(std::vector<DpiStage> stages) override { m_record->stages = std::move(stages); }
  int SaveProfile() override { return ++m_record->saves; }
  int WriteParameters(int slot, int current, int flag, int width, int height) override {
    m_record->writes.push_back({slot, current, flag, width, height});
    return 1;
  }

 private:
  DpiStageRecord* m_record;
};

}  // namespace apptest
