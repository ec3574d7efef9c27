#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::audiochip {

// One endpoint of the headset's audio chip: type in word 1, state in word 3;
// words 0 and 2 belong to the library and go back to it unchanged.
struct ConfLibDeviceInfo {
  uint32_t word0 = 0;
  uint32_t type = 0;
  uint32_t word2 = 0;
  uint32_t state = 0;
};
static_assert(sizeof(ConfLibDeviceInfo) == 16);

inline constexpr int kRenderList = 0;
inline constexpr int kCaptureList = 1;
inline constexpr size_t kPropertyBufferSize = 1024;
inline constexpr int kPropertyRead = 0;
inline constexpr int kPropertyWrite = 1;

// The audio chip's configuration library: endpoints and named properties.
// A property read leaves NUL-terminated decimal text in the zeroed value
// buffer; a write carries one 32-bit value at its start (a float for the
// level properties, else an int32). aux, when given, points to the words of
// the auxiliary data. Results: 0 on success.
class AudioChipLibrary {
 public:
  virtual ~AudioChipLibrary() = default;
  virtual int ConfLibInit() = 0;
  virtual int CreateDeviceList() = 0;
  virtual int GetDeviceCount(int listKind, uint32_t* count) = 0;
  virtual int GetDeviceById(int listKind, uint32_t index, ConfLibDeviceInfo* info) = 0;
  virtual int PropertyControl(ConfLibDeviceInfo info, const char* name, uint8_t* value,
                              const int32_t* aux, int access) = 0;
};

// The library the program uses: the installed one (the simulated chip), else
// none (null): the headset then has no sound settings it can apply.
AudioChipLibrary* LoadConfLib();
// Installs a library (null: none); returns the one installed before.
AudioChipLibrary* SetAudioChipLibrary(AudioChipLibrary* library);

// Raised from any thread when the library learns of new endpoints (a sound
// server adding the headset's sink or source after the headset arrived);
// taken, and so lowered, on the UI thread, which then chooses its endpoints
// again.
void NoteEndpointsAdded();
bool TakeEndpointsAdded();

}  // namespace platform::audiochip
