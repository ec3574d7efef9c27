#pragma once

#include <algorithm>
#include <array>

#include "device/tables/SupportedModelTable.h"

namespace testsupport {

// The shipped table with `added` after its rows.
template <size_t Count>
constexpr std::array<SupportedModel, kSupportedModels.size() + Count> WithAddedRows(
    const std::array<SupportedModel, Count>& added) {
  std::array<SupportedModel, kSupportedModels.size() + Count> models{};
  std::copy(kSupportedModels.begin(), kSupportedModels.end(), models.begin());
  std::copy(added.begin(), added.end(), models.begin() + kSupportedModels.size());
  return models;
}

// The model table with one more row, a second keyboard by cable: a model
// of an existing kind added as its row alone. Its names are the fixture's
// own, so a model a developer adds to the shipped table never clashes with it.
inline constexpr SupportedModel kAddedModel{
    0x320F, 0x5060,          DEVKIND_KEYBOARD, ModelLink::Cable, 0,
    1,      kVendorCommands, kConsumerNotices, "RP40M05A",       "fixture-keyboard"};
inline constexpr auto kModelsWithAddedModel = WithAddedRows(std::array{kAddedModel});
static_assert(ModelRowsKept<kModelsWithAddedModel>());

// A keyboard added with its receiver: two rows naming each other.
inline constexpr SupportedModel kAddedTwinCable{
    0x320F, 0x5061,          DEVKIND_KEYBOARD, ModelLink::Cable, 0x50ED,
    1,      kVendorCommands, kConsumerNotices, "RP40M06A",       "fixture-twin"};
inline constexpr SupportedModel kAddedTwinReceiver{
    0x320F,           0x50ED, DEVKIND_KEYBOARD,  ModelLink::Receiver, 0x5061, 1, kVendorCommands,
    kConsumerNotices, "",     "fixture-receiver"};
inline constexpr auto kModelsWithAddedTwins =
    WithAddedRows(std::array{kAddedTwinCable, kAddedTwinReceiver});
static_assert(ModelRowsKept<kModelsWithAddedTwins>());

}  // namespace testsupport
