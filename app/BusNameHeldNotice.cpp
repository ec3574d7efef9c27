#include "app/BusNameHeldNotice.h"

#include <cstdio>
#include <string>

#include "app/CMsgWnd.h"
#include "app/LanguageChoice.h"
#include "app/MainScreenSize.h"
#include "app/Startup.h"
#include "app/TextPlaceholders.h"
#include "dui/window/CQtWindowHost.h"
#include "platform/bus/BusMessageNames.h"
#include "platform/paths/DataFolders.h"
#include "platform/settings/SettingsStore.h"
#include "platform/trace/DebugOutput.h"
#include "platform/trace/OneLineText.h"
#include "storage/ShellServices.h"

namespace {

std::string Describe(const platform::BusNameOwner& holder) {
  const std::string name = platform::kBusServiceName;
  if (!holder.pid) {
    return FillInPlaceholders(LoadedLanguageText("message_text_bus_name_held_unknown"), {name});
  }
  const std::string process = holder.processName.empty() ? "?" : holder.processName;
  return FillInPlaceholders(LoadedLanguageText("message_text_bus_name_held"),
                            {name, process, std::to_string(*holder.pid)});
}

}  // namespace

void TellBusNameHeld(const platform::BusNameOwner& holder) {
  // The holder names itself: written out so it cannot add lines of its own.
  const std::string who = holder.pid ? platform::OneLineText(holder.processName) + " (process " +
                                           std::to_string(*holder.pid) + ")"
                                     : std::string("another program");
  std::fprintf(stderr, "tq580: the session bus name %s is held by %s, which is not TQ580\n",
               platform::kBusServiceName, who.c_str());
  if (!InitSkinResources()) return;
  SetShellSettingsStore(&platform::SettingsStore::Default());
  LoadStoredLanguageTexts(platform::GetDefaultDataFolder());
  DuiLib::CQtWindowHost::Install();
  const std::string text = Describe(holder);
  DebugOutput("notice: " + platform::OneLineText(text) + "\n");
  ShowMessageBox(nullptr, nullptr, DuiLib::CDuiString(text), PrimaryScreenDpi(), false, 0);
}
