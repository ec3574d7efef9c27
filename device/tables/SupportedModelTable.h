#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "device/tables/DeviceTypes.h"

// Every supported device model, one row each: the one place a new model is
// added. The interface rows, the kind and update tables, the simulators, the
// udev rule and the metainfo's modaliases are all derived from it.

// How a model reaches the computer: the device itself by cable, or its
// 2.4 GHz receiver.
enum class ModelLink : uint8_t { Cable, Receiver };

// One top-level HID collection of the model's interface; usagePage 0: none.
struct ModelCollection {
  uint16_t number;  // the &col marker of its path; 0 for an interface with one collection
  uint16_t usagePage;
  uint16_t usage;
};

struct SupportedModel {
  uint16_t vendorId;
  uint16_t productId;
  DeviceKind kind;
  ModelLink link;
  uint16_t twinProductId;    // the same device on its other link; 0: none
  uint16_t interfaceNumber;  // the USB interface holding both collections
  ModelCollection command;   // the 64-byte commands (IFROLE_MAIN)
  ModelCollection notices;   // the device's own reports (IFROLE_SECONDARY)
  const char* modelCode;     // the update key's model word; "" when it has no update item
  const char* displayName;   // TQ580_SIMULATE's word and the simulator's state file name
};

inline constexpr ModelCollection kVendorCommands{4, 0xFF1C, 0x92};
inline constexpr ModelCollection kConsumerNotices{3, 0x000C, 0x01};
inline constexpr ModelCollection kNoCollection{0, 0, 0};

// Rows in TQ580_SIMULATE's order (sim::SimulatedKind is the row index).
inline constexpr auto kSupportedModels = std::to_array<SupportedModel>({
    {0x320F, 0x505B, DEVKIND_KEYBOARD, ModelLink::Cable, 0x50EC, 1, kVendorCommands,
     kConsumerNotices, "RP40M01A", "keyboard"},
    {0x320F, 0x50EC, DEVKIND_KEYBOARD, ModelLink::Receiver, 0x505B, 1, kVendorCommands,
     kConsumerNotices, "", "keyboard-receiver"},
    {0x320F, 0x7074, DEVKIND_MOUSE, ModelLink::Cable, 0x221D, 1, kVendorCommands,
     kConsumerNotices, "RP40M02A", "mouse"},
    {0x320F, 0x221D, DEVKIND_MOUSE, ModelLink::Receiver, 0x7074, 1, kVendorCommands,
     kConsumerNotices, "", "mouse-receiver"},
    {0x320F, 0x1004, DEVKIND_MOUSEPAD, ModelLink::Cable, 0, 1, kVendorCommands, kConsumerNotices,
     "RP40M04A_1", "mousepad"},
    {0x0C76, 0x1630, DEVKIND_HEADSET, ModelLink::Cable, 0, 3, {0, 0x000C, 0x01}, kNoCollection,
     "", "headset"},
});

// The device type discovery gives a model's interfaces; 0 for a link the
// kind does not have.
constexpr uint16_t DeviceTypeOf(DeviceKind kind, ModelLink link) {
  const bool cable = link == ModelLink::Cable;
  switch (kind) {
    case DEVKIND_KEYBOARD: return cable ? DEVTYPE_KEYBOARD : DEVTYPE_KEYBOARD_RECEIVER;
    case DEVKIND_MOUSE: return cable ? DEVTYPE_MOUSE : DEVTYPE_MOUSE_RECEIVER;
    case DEVKIND_MOUSEPAD: return cable ? DEVTYPE_MOUSEPAD : 0;
    case DEVKIND_HEADSET: return cable ? DEVTYPE_HEADSET : 0;
  }
  return 0;
}

// The row of the model's twin, or nullopt.
constexpr std::optional<size_t> TwinRow(std::span<const SupportedModel> models, size_t row) {
  const SupportedModel& model = models[row];
  if (model.twinProductId == 0) return std::nullopt;
  for (size_t other = 0; other < models.size(); ++other) {
    if (models[other].vendorId == model.vendorId &&
        models[other].productId == model.twinProductId)
      return other;
  }
  return std::nullopt;
}

// The model a kind's page is built from: its first cable model.
constexpr const SupportedModel& KindModel(DeviceKind kind) {
  for (const SupportedModel& model : kSupportedModels) {
    if (model.kind == kind && model.link == ModelLink::Cable) return model;
  }
  throw "every kind needs a cable model";  // a compile-time error where it is used
}

// The rules every row keeps; the check below names the first row that
// breaks one.
enum class ModelRule : uint8_t {
  Kept,
  KindHasThisLink,      // DeviceTypeOf(kind, link) gives a device type
  HasCommands,          // the command collection has a usage page
  NameGiven,            // the display name is not empty
  NameIsNotAll,         // "all" already means every row to TQ580_SIMULATE
  NameIsOneWord,        // letters, digits, '-' and '_' only, at most 39 of them
  IdsUnique,            // no earlier row has the same vendor and product ids
  NameUnique,           // no earlier row has the same display name
  TwinIsListed,         // twinProductId names a row of the table
  TwinNamesItBack,      // that row's twinProductId names this row
  TwinIsTheSameDevice,  // same kind, other link, same interface and collections
};

// The longest display name: a TQ580_SIMULATE word, a state file's name and
// the compile error's text.
inline constexpr size_t kModelNameMax = 39;

// The name rule a display name breaks, or Kept.
constexpr ModelRule ModelNameRule(std::string_view name) {
  if (name.empty()) return ModelRule::NameGiven;
  if (name == "all") return ModelRule::NameIsNotAll;
  if (name.size() > kModelNameMax) return ModelRule::NameIsOneWord;
  for (const char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
    if (!word) return ModelRule::NameIsOneWord;
  }
  return ModelRule::Kept;
}

struct BrokenModelRow {
  size_t row = 0;
  ModelRule rule = ModelRule::Kept;
};

// The first row that breaks a rule, with the rule; rule Kept when none does.
constexpr BrokenModelRow FirstBrokenModelRow(std::span<const SupportedModel> models) {
  for (size_t row = 0; row < models.size(); ++row) {
    const SupportedModel& model = models[row];
    if (DeviceTypeOf(model.kind, model.link) == 0) return {row, ModelRule::KindHasThisLink};
    if (model.command.usagePage == 0) return {row, ModelRule::HasCommands};
    if (const ModelRule name = ModelNameRule(model.displayName); name != ModelRule::Kept)
      return {row, name};
    // Against earlier rows only, so a clash names the row added last.
    for (size_t other = 0; other < row; ++other) {
      if (models[other].vendorId == model.vendorId && models[other].productId == model.productId)
        return {row, ModelRule::IdsUnique};
      if (std::string_view(models[other].displayName) == model.displayName)
        return {row, ModelRule::NameUnique};
    }
    if (model.twinProductId == 0) continue;
    const std::optional<size_t> twin = TwinRow(models, row);
    if (!twin) return {row, ModelRule::TwinIsListed};
    if (TwinRow(models, *twin) != row) return {row, ModelRule::TwinNamesItBack};
    const SupportedModel& pair = models[*twin];
    if (pair.link == model.link || pair.kind != model.kind ||
        pair.interfaceNumber != model.interfaceNumber ||
        pair.command.number != model.command.number ||
        pair.notices.number != model.notices.number)
      return {row, ModelRule::TwinIsTheSameDevice};
  }
  return {};
}

constexpr bool ModelTableValid(std::span<const SupportedModel> models) {
  return FirstBrokenModelRow(models).rule == ModelRule::Kept;
}

// A row's name as a template argument, so a compile error can show it.
struct ModelRowName {
  char text[kModelNameMax + 1]{};
  consteval ModelRowName(const char* name) {
    for (size_t i = 0; i < kModelNameMax && name[i] != 0; ++i) text[i] = name[i];
  }
};

// Fails to compile for a broken row; the error shows the instantiation
// ModelRowCheck<row index, ModelRowName{"<row's name>"}, ModelRule::<rule>>.
template <size_t Row, ModelRowName Name, ModelRule Rule>
struct ModelRowCheck {
  static_assert(Rule == ModelRule::Kept,
                "a row of the model table breaks a rule: the row's index, its name and the "
                "rule are the arguments of ModelRowCheck above");
  static constexpr bool kept = true;
};

// True for a table whose rows keep every rule; does not compile otherwise,
// naming the first row that breaks one.
template <const auto& Models>
consteval bool ModelRowsKept() {
  constexpr BrokenModelRow broken = FirstBrokenModelRow(Models);
  return ModelRowCheck<broken.row, Models[broken.row].displayName, broken.rule>::kept;
}

static_assert(ModelRowsKept<kSupportedModels>());
