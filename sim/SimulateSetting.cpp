#include "sim/SimulateSetting.h"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "device/tables/SupportedInterfaceTable.h"
#include "device/tables/SupportedModelTable.h"
#include "platform/trace/DebugOutput.h"

namespace sim {
namespace {

// The named kinds are the model table's first rows.
static_assert([] {
  constexpr std::string_view kNames[] = {"keyboard", "keyboard-receiver", "mouse",
                                         "mouse-receiver", "mousepad", "headset"};
  constexpr SimulatedKind kKinds[] = {SimulatedKind::Keyboard, SimulatedKind::KeyboardReceiver,
                                      SimulatedKind::Mouse, SimulatedKind::MouseReceiver,
                                      SimulatedKind::MousePad, SimulatedKind::Headset};
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kSupportedModels[static_cast<size_t>(kKinds[i])].displayName != kNames[i]) return false;
  return true;
}());

std::string_view Trim(std::string_view word) {
  while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.remove_prefix(1);
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.remove_suffix(1);
  return word;
}

}  // namespace

std::vector<SimulatedKind> ParseSimulateSetting(std::string_view value) {
  const std::span<const SupportedModel> models = ModelsInUse();
  std::vector<bool> wanted(models.size(), false);
  while (!value.empty()) {
    size_t comma = value.find(',');
    std::string_view word = Trim(value.substr(0, comma));
    value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    if (word.empty()) continue;
    if (word == "all") {
      wanted.assign(models.size(), true);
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
  for (size_t i = 0; i < models.size(); ++i) {
    if (wanted[i]) kinds.push_back(static_cast<SimulatedKind>(i));
  }
  return kinds;
}

std::optional<SimulatedKind> SimulatedKindNamed(std::string_view word) {
  word = Trim(word);
  const std::span<const SupportedModel> models = ModelsInUse();
  for (size_t row = 0; row < models.size(); ++row) {
    if (models[row].displayName == word) return static_cast<SimulatedKind>(row);
  }
  return std::nullopt;
}

}  // namespace sim
