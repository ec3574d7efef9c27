#include "platform/bus/BusMessageNames.h"

namespace platform {
namespace {

constexpr std::string_view kAccepted[] = {
    "TQ580",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF17}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBF18}",
    "{4695579F-999A-41d4-9FAF-EFFCE93EBE19}",
    "Game_Start",
    "Game_End",
    "Game_Kill",
    "Game_Death",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",
    "UWM_MOUSELBUTTONUP_USER_MSG",
    "UWM_MOUSELBUTTONDOWN_USER_MSG",
    "UWM_MOUSERBUTTONUP_USER_MSG",
    "UWM_MOUSEMOVE_USER_MSG",
};

// The input hook's messages carry a pointer to a record in the sending process.
constexpr std::string_view kRefusedPrefix = "WM_HOOK_";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace

BusAdmission BusAdmissionOf(std::string_view name) {
  for (std::string_view accepted : kAccepted)
    if (SameIgnoringAsciiCase(name, accepted)) return BusAdmission::kAccepted;
  if (name.size() >= kRefusedPrefix.size() &&
      SameIgnoringAsciiCase(name.substr(0, kRefusedPrefix.size()), kRefusedPrefix))
    return BusAdmission::kRefused;
  return BusAdmission::kUnknown;
}

}  // namespace platform
