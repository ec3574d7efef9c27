#include "sim/SimulateSetting.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/trace/DebugOutput.h"

namespace sim {
namespace {

constexpr std::array<std::pair<std::string_view, SimulatedKind>, 6> kWords = {{
    {"keyboard", SimulatedKind::Keyboard},
    {"keyboard-receiver", SimulatedKind::KeyboardReceiver},
    {"mouse", SimulatedKind::Mouse},
    {"mouse-receiver", SimulatedKind::MouseReceiver},
    {"mousepad", SimulatedKind::MousePad},
    {"headset", SimulatedKind::Headset},
}};
// wanted[] below is indexed by kind.
static_assert([] {
  for (size_t i = 0; i < kWords.size(); ++i)
    if (static_cast<size_t>(kWords[i].second) != i) return false;
  return true;
}());

std::string_view Trim(std::string_view word) {
  while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.remove_prefix(1);
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.remove_suffix(1);
  return word;
}

}  // namespace

std::vector<SimulatedKind> ParseSimulateSetting(std::string_view value) {
  bool wanted[kWords.size()] = {};
  while (!value.empty()) {
    size_t comma = value.find(',');
    std::string_view word = Trim(value.substr(0, comma));
    value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    if (word.empty()) continue;
    if (word == "all") {
      std::fill(std::begin(wanted), std::end(wanted), true);
      continue;
    }
    const std::optional<SimulatedKind> kind = SimulatedKindNamed(word);
    if (!kind) {
      DebugOutput("TQ580_SIMULATE: unknown device \"" + std::string(word) + "\" ignored");
      continue;
    }
    wanted[static_cast<size_t>(*kind)] = true;
  }
  std::vector<SimulatedKind> kinds;
  for (size_t i = 0; i < kWords.size(); ++i) {
    if (wanted[i]) kinds.push_back(kWords[i].second);
  }
  return kinds;
}

std::optional<SimulatedKind> SimulatedKindNamed(std::string_view word) {
  word = Trim(word);
  auto found = std::find_if(kWords.begin(), kWords.end(),
                            [word](const auto& entry) { return entry.first == word; });
  if (found == kWords.end()) return std::nullopt;
  return found->second;
}

}  // namespace sim
