#include "device/keys/MacroImage.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"

using DuiLib::CDuiString;

namespace {

constexpr uint64_t kFieldLimit = 0xFFFF;

// The delay as the macro editor reads it: decimal text with optional blanks
// and sign, digits up to the first other character, none giving 0.
std::string DelayText(const Json::Value& delay) {
  switch (delay.type()) {
    case Json::stringValue:
      return JsonString(delay);
    case Json::intValue:
      return std::to_string(delay.asInt64());
    case Json::uintValue:
      return std::to_string(delay.asUInt64());
    case Json::realValue: {
      const double number = delay.asDouble();
      if (!std::isfinite(number)) return {};
      char text[64];
      std::snprintf(text, sizeof text, "%.0f", std::trunc(number));
      return text;
    }
    default:
      return {};
  }
}

uint16_t DelayOf(const Json::Value& delay) {
  const std::string text = DelayText(delay);
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t number = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    number = number * 10 + static_cast<uint64_t>(text[i] - '0');
    if (number > kFieldLimit) number = kFieldLimit + 1;  // stays out of range, cannot wrap
  }
  if (negative && number != 0) number = kFieldLimit + 1;
  if (number > kFieldLimit) {
    DebugOutput("macro delay \"" + text + "\" outside 0-65535: sent as 65535");
    return static_cast<uint16_t>(kFieldLimit);
  }
  return static_cast<uint16_t>(number);
}

void PutHalf(uint8_t* at, uint64_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

bool GuidLeavesFolder(const std::string& guid) {
  return guid.find('/') != std::string::npos || guid.find('\\') != std::string::npos ||
         guid.find("..") != std::string::npos;
}

}  // namespace

bool MacroEventFromJson(const Json::Value& action, uint8_t* destination) {
  const uint16_t delay = DelayOf(JsonMember(action, "Delay"));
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

MacroRecord ReadEventsFile(const CDuiString& path) {
  const Json::Value document = JsonFileHelper::ReadJsonFile(path);
  const Json::Value& events = JsonMember(document, "Events");
  MacroRecord record;
  if (!events.isArray()) return record;
  record.resize(events.size());
  for (Json::ArrayIndex i = 0; i < events.size(); ++i) {
    MacroEventFromJson(JsonItem(events, i), reinterpret_cast<uint8_t*>(&record[i]));
  }
  return record;
}

std::vector<MacroRecord> ReadMacroRecords(const CDuiString& folder, const Json::Value& macroConfig,
                                          const std::vector<int>& macroList) {
  const Json::Value& items = JsonMember(macroConfig, "MacroInfo");
  std::vector<MacroRecord> records;
  records.reserve(macroList.size());
  for (int index : macroList) {
    const std::string guid = JsonString(JsonItem(items, index), "Guid");
    if (guid.empty()) {
      records.emplace_back();
    } else if (GuidLeavesFolder(guid)) {
      DebugOutput("macro Guid \"" + guid + "\" names a path outside the folder: empty record");
      records.emplace_back();
    } else {
      records.push_back(ReadEventsFile(folder + CDuiString(guid) + ".mac"));
    }
  }
  return records;
}

std::vector<MacroRecord> ReadShootRecords(const CDuiString& folder) {
  std::vector<MacroRecord> records;
  for (int n = 0; n < kShootRecordCount; ++n) {
    records.push_back(
        ReadEventsFile(folder + CDuiString("ShootData_" + std::to_string(n) + ".Shoot")));
  }
  return records;
}
