#include "device/keys/MacroImage.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/MacroFiles.h"
#include "storage/ShootFiles.h"

using DuiLib::CDuiString;

namespace {

constexpr uint64_t kFieldLimit = 0xFFFF;

void PutHalf(uint8_t* at, uint64_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

bool MacroEventFromJson(const Json::Value& action, uint8_t* destination) {
  bool clamped = false;
  const uint16_t delay = ReadMacroDelay(JsonMember(action, "Delay"), &clamped);
  if (clamped) DebugOutput("macro delay outside 0-65535: sent as 65535");
  uint8_t type = JsonByte(action, "Type");
  if (JsonString(action, "Action") == "down") type |= 0x80;
  destination[0] = static_cast<uint8_t>(delay & 0xFF);
  destination[1] = static_cast<uint8_t>(delay >> 8);
  destination[2] = type;
  destination[3] = JsonByte(action, "Button");
  return true;
}

uint64_t DownloadImageSize(const std::vector<MacroRecord>& records) {
  uint64_t total = sizeof(DownloadImageHeader) + 6ull * records.size();
  for (const MacroRecord& record : records) total += sizeof(MacroEvent) * record.size();
  return total;
}

std::optional<std::vector<uint8_t>> BuildDownloadImage(const std::vector<MacroRecord>& records) {
  const uint64_t total = DownloadImageSize(records);
  if (total > kFieldLimit) {
    DebugOutput("download image of " + std::to_string(total) +
                " bytes passes the 16-bit size field: refused");
    return std::nullopt;
  }
  // Every count and offset is below the total, so all of them fit now.
  std::vector<uint8_t> image(static_cast<size_t>(total), 0);
  std::memcpy(image.data(), kImageMagic, 2);
  PutHalf(image.data() + 2, total);
  PutHalf(image.data() + 4, records.size());
  size_t position = sizeof(DownloadImageHeader) + 2 * records.size();
  for (size_t i = 0; i < records.size(); ++i) {
    PutHalf(image.data() + sizeof(DownloadImageHeader) + 2 * i, position);
    PutHalf(image.data() + position, records[i].size());
    position += kRecordHeaderSize;
    if (!records[i].empty()) {
      std::memcpy(image.data() + position, records[i].data(),
                  sizeof(MacroEvent) * records[i].size());
    }
    position += sizeof(MacroEvent) * records[i].size();
  }
  return image;
}

std::vector<MacroRecord> ReadMacroRecords(const CDuiString& folder,
                                          const std::vector<MacroIndexEntry>& index,
                                          const std::vector<int>& macroList) {
  std::vector<MacroRecord> records;
  records.reserve(macroList.size());
  for (int number : macroList) {
    MacroRecord& record = records.emplace_back();
    if (number < 0 || static_cast<size_t>(number) >= index.size()) continue;
    const std::optional<CDuiString> path =
        MacroFilePath(folder, index[static_cast<size_t>(number)].guid.str());
    if (!path) continue;
    const std::vector<Json::Value> events = ReadMacroEvents(*path);
    record.resize(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
      MacroEventFromJson(events[i], reinterpret_cast<uint8_t*>(&record[i]));
    }
  }
  return records;
}

std::optional<std::vector<MacroRecord>> ReadShootRecords(const CDuiString& folder) {
  std::vector<MacroRecord> records;
  for (int n = 0; n < kShootRecordCount; ++n) {
    const CDuiString path = ShootFilePath(folder, n);
    std::string reason;
    const std::optional<Json::Value> document = ReadShootDocumentForDownload(path, &reason);
    if (!document) {
      DebugOutput("recoil download: " + path.str() + " cannot be read (" + reason +
                  "); nothing is sent\n");
      return std::nullopt;
    }
    const Json::Value& events = JsonMember(*document, "Events");
    MacroRecord& record = records.emplace_back(events.isArray() ? events.size() : 0);
    for (Json::ArrayIndex i = 0; i < record.size(); ++i) {
      MacroEventFromJson(JsonItem(events, i), reinterpret_cast<uint8_t*>(&record[i]));
    }
  }
  return records;
}
