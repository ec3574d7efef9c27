#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The 64-byte request and reply report of the command protocol.
struct HidCommandPacket {
  uint8_t reportId;     // 0x04
  uint8_t checksum[2];  // sum of bytes 3-63, low 16 bits, little-endian
  uint8_t command;
  uint8_t length;     // data bytes carried (0-56)
  uint8_t offset[2];  // position of data[0] in the block, little-endian
  uint8_t status;     // reply: 0xFF or 0xFE reject the request
  uint8_t data[56];

  static constexpr uint8_t kReportId = 0x04;
  static constexpr size_t kSize = 64;
  static constexpr size_t kDataSize = 56;

  // A fresh request: zeros, report id and command.
  void Clear(uint8_t commandCode) {
    std::memset(this, 0, sizeof *this);
    reportId = kReportId;
    command = commandCode;
  }
  void SetChunk(uint8_t chunkLength, uint16_t position) {
    length = chunkLength;
    offset[0] = static_cast<uint8_t>(position & 0xFF);
    offset[1] = static_cast<uint8_t>(position >> 8);
  }
  void UpdateChecksum() {
    const uint8_t* bytes = Bytes();
    uint32_t sum = 0;
    for (size_t i = 3; i < kSize; ++i) sum += bytes[i];
    checksum[0] = static_cast<uint8_t>(sum & 0xFF);
    checksum[1] = static_cast<uint8_t>((sum >> 8) & 0xFF);
  }
  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};

static_assert(sizeof(HidCommandPacket) == 64);
static_assert(offsetof(HidCommandPacket, checksum) == 1);
static_assert(offsetof(HidCommandPacket, command) == 3);
static_assert(offsetof(HidCommandPacket, length) == 4);
static_assert(offsetof(HidCommandPacket, offset) == 5);
static_assert(offsetof(HidCommandPacket, status) == 7);
static_assert(offsetof(HidCommandPacket, data) == 8);

// Command codes.
enum HidCommand : uint8_t {
  HID_CMD_BEGIN_SESSION = 0x01,
  HID_CMD_END_SESSION = 0x02,
  HID_CMD_READ_DEVICE_INFO = 0x03,
  HID_CMD_READ_PARAMETER_BLOCK = 0x05,
  HID_CMD_WRITE_PARAMETER_BLOCK = 0x06,
  HID_CMD_READ_KEY_TABLE = 0x07,
  HID_CMD_WRITE_KEY_TABLE = 0x09,
  HID_CMD_READ_KEY_COLORS = 0x0A,
  HID_CMD_WRITE_KEY_COLORS = 0x0B,
  HID_CMD_STREAM_LIGHT_FRAME = 0x12,
  HID_CMD_WRITE_MACRO_DATA = 0x15,
  HID_CMD_WRITE_SHOOT_DATA = 0x17,
  HID_CMD_READ_STATUS = 0x1A,
  HID_CMD_READ_KEY_LED_TABLE = 0x1B,
  HID_CMD_SEND_CONTROL_LIGHT = 0x1C,
  HID_CMD_WRITE_SECOND_KEY_TABLE = 0x27,
  HID_CMD_QUERY_LINK = 0xAA,
};

// Reply status bytes that reject a request.
inline constexpr uint8_t HID_STATUS_REJECT_FF = 0xFF;
inline constexpr uint8_t HID_STATUS_REJECT_FE = 0xFE;

// Transport results.
inline constexpr int HID_OK = 1;
inline constexpr int HID_ERR_NOT_OPEN = 0;
inline constexpr int HID_ERR_WRITE_FAILED = -1;
inline constexpr int HID_ERR_LINK_LOST = -101;
inline constexpr int HID_ERR_STATUS_FF = -102;
inline constexpr int HID_ERR_STATUS_FE = -103;
inline constexpr int HID_ERR_BAD_PAGE = -201;
