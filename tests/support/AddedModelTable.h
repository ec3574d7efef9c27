#pragma once

#include <algorithm>
#include <array>

#include "device/tables/SupportedModelTable.h"

namespace testsupport {

// The model table with one more row, a second keyboard by cable: a model
// of an existing kind added as its row alone.
inline constexpr SupportedModel kAddedModel{
    0x320F, 0x5060,          DEVKIND_KEYBOARD, ModelLink::Cable, 0,
    1,      kVendorCommands, kConsumerNotices, "RP40M05A",       "keyboard-tkl"};
inline constexpr auto kModelsWithAddedModel = [] {
  std::array<SupportedModel, kSupportedModels.size() + 1> models{};
  std::copy(kSupportedModels.begin(), kSupportedModels.end(), models.begin());
  models.back() = kAddedModel;
  return models;
}();
static_assert(ModelTableValid(kModelsWithAddedModel));

}  // namespace testsupport
