#pragma once

#include <cstdint>
#include <functional>

#include "platform/audiochip/AudioChipLibrary.h"

// One chosen endpoint of the audio chip and the feature words of its
// "GetSupportFeature" list (fields 0, 4 and 6). A type below 1: none chosen.
struct AudioDeviceRecord {
  platform::audiochip::ConfLibDeviceInfo info{};
  int32_t supportFlags = 0;
  int32_t supportField4 = 0;
  int32_t supportField6 = 0;

  bool chosen() const { return info.type >= 1; }
};

// The voice changer's state is read from the chip only with this flag.
inline constexpr int32_t kMagicVoiceSupportFlag = 0x20000;

// The process-wide render and capture records (UI thread).
AudioDeviceRecord& RenderAudioDevice();
AudioDeviceRecord& CaptureAudioDevice();
// Clears both records (start-up state), for tests.
void ResetAudioDevices();

// Shows a chip message box at most once per process.
using ChipMessage = std::function<void(const char* text)>;

// Render: the first endpoint of type 1 in state 1, else 12, 7, 4 (state 1);
// capture: the first of type 2 in any state; a record without a match keeps
// its value. Then the features of capture and render.
void PickAudioDevices(platform::audiochip::AudioChipLibrary& library, const ChipMessage& message);

// "GetSupportFeature" split at ",", empty fields dropped; with 7 or more
// fields, fields 0, 4 and 6 become the feature words. Fewer fields: the
// message "UpdateAPOAvailable failed!" and the words stay; a failed read or
// a field that is no number: the words stay (traced).
void ReadAudioDeviceFeatures(platform::audiochip::AudioChipLibrary& library,
                             AudioDeviceRecord& record, const ChipMessage& message);

// Whether the record's endpoint is among the library's current endpoints.
bool AudioDevicePresent(platform::audiochip::AudioChipLibrary& library, int listKind,
                        const AudioDeviceRecord& record);
