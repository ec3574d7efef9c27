#include "platform/launch/Launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "platform/launch/Process.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string Lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct SettingsTool {
  const char* desktop;  // lower-case name as XDG_CURRENT_DESKTOP lists it
  const char* program;
  const char* keyboard_arg;  // nullptr: no argument
  const char* mouse_arg;
  const char* keyboard_program;  // nullptr: same program for both
};

constexpr SettingsTool kSettingsTools[] = {
    {"gnome", "gnome-control-center", "keyboard", "mouse", nullptr},
    {"unity", "gnome-control-center", "keyboard", "mouse", nullptr},
    {"budgie", "budgie-control-center", "keyboard", "mouse", nullptr},
    {"kde", "systemsettings", "kcm_keyboard", "kcm_mouse", nullptr},
    {"kde", "systemsettings5", "kcm_keyboard", "kcm_mouse", nullptr},
    {"xfce", "xfce4-mouse-settings", nullptr, nullptr, "xfce4-keyboard-settings"},
    {"x-cinnamon", "cinnamon-settings", "keyboard", "mouse", nullptr},
    {"mate", "mate-mouse-properties", nullptr, nullptr, "mate-keyboard-properties"},
    {"lxqt", "lxqt-config-input", nullptr, nullptr, nullptr},
};

std::vector<std::string> CurrentDesktops() {
  std::vector<std::string> desktops;
  const char* value = std::getenv("XDG_CURRENT_DESKTOP");
  if (value == nullptr) return desktops;
  std::string_view rest(value);
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string_view name = rest.substr(0, colon);
    if (!name.empty()) desktops.push_back(Lowercase(name));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return desktops;
}

bool TryTool(const SettingsTool& tool, SystemSettingsKind kind) {
  const bool keyboard = kind == SystemSettingsKind::Keyboard;
  const char* program =
      keyboard && tool.keyboard_program != nullptr ? tool.keyboard_program : tool.program;
  const char* arg = keyboard ? tool.keyboard_arg : tool.mouse_arg;
  auto found = FindInPath(program);
  if (!found) return false;
  std::vector<std::string> args;
  if (arg != nullptr) args.emplace_back(arg);
  return LaunchProgram(*found, args);
}

}  // namespace

std::optional<std::string> FindInPath(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos)
    return IsExecutableFile(name) ? std::optional<std::string>(name) : std::nullopt;
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    size_t colon = rest.find(':');
    std::string_view folder = rest.substr(0, colon);
    std::string candidate(folder.empty() ? std::string_view(".") : folder);  // empty entry: here
    candidate += '/';
    candidate += name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) break;
    rest = rest.substr(colon + 1);
  }
  return std::nullopt;
}

bool LaunchProgram(const std::string& path, const std::vector<std::string>& args) {
  auto resolved = FindInPath(path);
  if (!resolved) {
    DebugOutput("launch: program not found: " + path + "\n");
    return false;
  }
  ProcessStart start;
  start.path = *resolved;
  start.name = *resolved;
  start.args = args;
  return StartDetachedProcess(start);
}

bool OpenWithDesktop(const std::string& target) {
  // A relative path starting with '-' must not read as an option.
  if (!target.empty() && target[0] == '-') return LaunchProgram("xdg-open", {"./" + target});
  return LaunchProgram("xdg-open", {target});
}

bool OpenSystemSettings(SystemSettingsKind kind) {
  const auto desktops = CurrentDesktops();
  for (const auto& desktop : desktops)
    for (const auto& tool : kSettingsTools)
      if (desktop == tool.desktop && TryTool(tool, kind)) return true;
  for (const auto& tool : kSettingsTools)
    if (TryTool(tool, kind)) return true;
  DebugOutput(std::string("launch: no ") +
              (kind == SystemSettingsKind::Keyboard ? "keyboard" : "mouse") +
              " settings program found\n");
  return false;
}

}  // namespace platform
