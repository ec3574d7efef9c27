#include "device/tables/InterfaceMatching.h"

#include "device/tables/DeviceKindTable.h"
#include "device/tables/DevicePath.h"
#include "device/tables/DeviceTypes.h"
#include "device/tables/SupportedInterfaceTable.h"

namespace {

struct PathIds {
  uint16_t vendorId, productId, interfaceNumber, collectionNumber;
};

PathIds ParsePathIds(std::string_view path) {
  return {ParseVidFromPath(path), ParsePidFromPath(path), ParseInterfaceFromPath(path),
          ParseCollectionFromPath(path)};
}

bool SameFour(const DeviceMatchEntry& entry, const PathIds& ids) {
  return entry.vendorId == ids.vendorId && entry.productId == ids.productId &&
         entry.interfaceNumber == ids.interfaceNumber &&
         entry.collectionNumber == ids.collectionNumber;
}

bool IsFree(const DeviceMatchEntry& entry) {
  return entry.connected == 0 && entry.devicePath.empty();
}

}  // namespace

bool IsCandidatePath(std::string_view path, const std::vector<DeviceMatchEntry>& entries) {
  PathIds ids = ParsePathIds(path);
  bool supported = false;
  for (const DeviceMatchEntry& row : SupportedInterfaceTable()) supported |= SameFour(row, ids);
  if (!supported) return false;
  for (const DeviceMatchEntry& entry : entries) {
    if (SameFour(entry, ids) && IsFree(entry)) return true;
  }
  return false;
}

int ClaimInterface(std::vector<DeviceMatchEntry>& entries, std::string_view path,
                   const ProbedInterface& probe) {
  PathIds ids = ParsePathIds(path);
  ids.vendorId = probe.vendorId;
  ids.productId = probe.productId;
  for (const DeviceMatchEntry& row : SupportedInterfaceTable()) {
    if (!SameFour(row, ids) || row.usagePage != probe.usagePage || row.usage != probe.usage) {
      continue;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      DeviceMatchEntry& entry = entries[i];
      if (SameFour(entry, ids) && entry.deviceType == row.deviceType &&
          entry.interfaceRole == row.interfaceRole && IsFree(entry)) {
        entry.connected = 1;
        entry.devicePath = std::string(path);
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

int DeviceKindOfType(uint16_t deviceType) {
  switch (deviceType) {
    case DEVTYPE_KEYBOARD:
    case DEVTYPE_KEYBOARD_RECEIVER:
      return DEVKIND_KEYBOARD;
    case DEVTYPE_MOUSE:
    case DEVTYPE_MOUSE_RECEIVER:
      return DEVKIND_MOUSE;
    case DEVTYPE_MOUSEPAD:
      return DEVKIND_MOUSEPAD;
    case DEVTYPE_HEADSET:
      return DEVKIND_HEADSET;
    default:
      return -1;
  }
}

int ModelKindOf(uint16_t vendorId, uint16_t productId, uint16_t cableType) {
  for (const SupportedModel& model : ModelsInUse()) {
    if (model.vendorId == vendorId && model.productId == productId &&
        DeviceTypeOf(model.kind, ModelLink::Cable) == cableType)
      return model.kind;
  }
  return -1;
}

int KindEntryRow(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kDeviceKindCount)) return -1;
  const DeviceKindConfig& config = DeviceKindTable[static_cast<size_t>(kind)];
  const auto& table = SupportedInterfaceTable();
  for (size_t row = 0; row < table.size(); ++row) {
    const DeviceMatchEntry& entry = table[row];
    if (entry.vendorId == config.vendorId && entry.productId == config.productId &&
        entry.deviceType == config.deviceType && entry.interfaceRole == config.interfaceRole) {
      return static_cast<int>(row);
    }
  }
  return -1;
}
