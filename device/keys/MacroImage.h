#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dui/CDuiString.h"
#include "storage/MacroFiles.h"

// One macro action as the device plays it.
struct MacroEvent {
  uint8_t delay[2];  // milliseconds, little-endian
  uint8_t type;      // bit 7 set for a press
  uint8_t button;
};
static_assert(sizeof(MacroEvent) == 4);

// The device form of one stored action {"Action", "Type", "Button", "Delay"}.
// "Delay" is read as the macro editor reads it (ReadMacroDelay), so a delay
// below 0 or above 65535 is sent as 65535. Always true.
bool MacroEventFromJson(const Json::Value& action, uint8_t* destination);

// The events of one macro or recoil pattern, in file order.
using MacroRecord = std::vector<MacroEvent>;

// The layout shared by the macro image and the recoil ("shoot") image:
// header, one 16-bit offset per record, then the records, each a 16-bit event
// count, two reserved bytes and its events. 16-bit fields are little-endian.
struct DownloadImageHeader {
  uint8_t magic[2];  // AA 55
  uint8_t total[2];  // bytes of the whole image
  uint8_t count[2];  // records
  uint8_t reserved[10];
};
static_assert(sizeof(DownloadImageHeader) == 16);
inline constexpr uint8_t kImageMagic[2] = {0xAA, 0x55};
inline constexpr size_t kRecordHeaderSize = 4;

// 16 + 6 × records + 4 × events, wider than the image's 16-bit fields.
uint64_t DownloadImageSize(const std::vector<MacroRecord>& records);

// The image; nothing (traced) when its size, an offset or a count passes 16 bits.
std::optional<std::vector<uint8_t>> BuildDownloadImage(const std::vector<MacroRecord>& records);

// The records of the listed index entries, from <folder><Guid>.mac, as the
// macro editor reads them (ReadMacroEvents). A number outside the index or a
// Guid that is no file name (MacroFilePath) gives an empty record.
std::vector<MacroRecord> ReadMacroRecords(const DuiLib::CDuiString& folder,
                                          const std::vector<MacroIndexEntry>& index,
                                          const std::vector<int>& macroList);

// The four recoil patterns, ShootData_0.Shoot to ShootData_3.Shoot; a missing
// file is an empty pattern. Nothing (traced) when one is there but cannot be
// used: a pattern is never sent in place of one that could not be read.
inline constexpr int kShootRecordCount = 4;
std::optional<std::vector<MacroRecord>> ReadShootRecords(const DuiLib::CDuiString& folder);
