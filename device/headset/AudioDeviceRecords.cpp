#include "device/headset/AudioDeviceRecords.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audiochip/PropertyText.h"
#include "platform/trace/DebugOutput.h"

using platform::audiochip::AudioChipLibrary;
using platform::audiochip::ConfLibDeviceInfo;
using platform::audiochip::kCaptureList;
using platform::audiochip::kPropertyBufferSize;
using platform::audiochip::kPropertyRead;
using platform::audiochip::kRenderList;
using platform::audiochip::ParsePropertyInteger;

namespace {

AudioDeviceRecord renderRecord;
AudioDeviceRecord captureRecord;

std::optional<ConfLibDeviceInfo> FirstOfType(AudioChipLibrary& library, int listKind,
                                             uint32_t type, bool needActive) {
  uint32_t count = 0;
  library.GetDeviceCount(listKind, &count);
  for (uint32_t i = 0; i < count; ++i) {
    ConfLibDeviceInfo info{};
    if (library.GetDeviceById(listKind, i, &info) != 0) continue;
    if (info.type == type && (!needActive || info.state == 1)) return info;
  }
  return std::nullopt;
}

}  // namespace

AudioDeviceRecord& RenderAudioDevice() { return renderRecord; }
AudioDeviceRecord& CaptureAudioDevice() { return captureRecord; }

void ResetAudioDevices() {
  renderRecord = {};
  captureRecord = {};
}

void PickAudioDevices(AudioChipLibrary& library, const ChipMessage& message) {
  for (uint32_t type : {1u, 12u, 7u, 4u}) {
    if (auto info = FirstOfType(library, kRenderList, type, true)) {
      renderRecord.info = *info;
      break;
    }
  }
  if (auto info = FirstOfType(library, kCaptureList, 2, false)) captureRecord.info = *info;
  ReadAudioDeviceFeatures(library, captureRecord, message);
  ReadAudioDeviceFeatures(library, renderRecord, message);
}

void ReadAudioDeviceFeatures(AudioChipLibrary& library, AudioDeviceRecord& record,
                             const ChipMessage& message) {
  if (!record.chosen()) return;
  std::vector<uint8_t> buffer(kPropertyBufferSize, 0);
  if (library.PropertyControl(record.info, "GetSupportFeature", buffer.data(), nullptr,
                              kPropertyRead) != 0) {
    DebugOutput("headset: chip features not read");
    return;
  }
  const void* end = std::memchr(buffer.data(), 0, buffer.size());
  if (end == nullptr) {
    DebugOutput("headset: chip feature text unterminated");
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(buffer.data()),
                              static_cast<const uint8_t*>(end) - buffer.data());
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    if (comma > start) fields.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  if (fields.size() < 7) {
    if (message) message("UpdateAPOAvailable failed!");
    return;
  }
  const auto flags = ParsePropertyInteger(fields[0]);
  const auto field4 = ParsePropertyInteger(fields[4]);
  const auto field6 = ParsePropertyInteger(fields[6]);
  if (!flags || !field4 || !field6) {
    DebugOutput("headset: chip feature text is no list of numbers");
    return;
  }
  record.supportFlags = *flags;
  record.supportField4 = *field4;
  record.supportField6 = *field6;
}

bool AudioDevicePresent(AudioChipLibrary& library, int listKind, const AudioDeviceRecord& record) {
  if (!record.chosen()) return false;
  uint32_t count = 0;
  library.GetDeviceCount(listKind, &count);
  for (uint32_t i = 0; i < count; ++i) {
    ConfLibDeviceInfo info{};
    if (library.GetDeviceById(listKind, i, &info) == 0 && info.word0 == record.info.word0 &&
        info.type == record.info.type && info.word2 == record.info.word2) {
      return true;
    }
  }
  return false;
}
