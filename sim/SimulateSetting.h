#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace sim {

// The simulated devices TQ580_SIMULATE asks for: a row of the model table,
// named here for the rows tests ask for.
enum class SimulatedKind {
  Keyboard,
  KeyboardReceiver,
  Mouse,
  MouseReceiver,
  MousePad,
  Headset,
};

// "all", or a comma list of the model table's names: keyboard,
// keyboard-receiver, mouse, mouse-receiver, mousepad, headset (spaces around
// words allowed). Unknown words are traced and skipped; each kind comes once,
// in the table's order.
std::vector<SimulatedKind> ParseSimulateSetting(std::string_view value);

// The kind one of those words names, or nullopt.
std::optional<SimulatedKind> SimulatedKindNamed(std::string_view word);

}  // namespace sim
