#include "device/CHidTransport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/clock/Clock.h"
#include "platform/sync/SleepFor.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr uint32_t kReportSize = HidCommandPacket::kSize;
constexpr uint32_t kBlockLimit = 65536;  // the offset field is 16 bits

// A report as two trace rows of 32 bytes.
void TraceRows(const uint8_t* report) {
  for (int row = 0; row < 2; ++row) {
    const uint8_t* b = report + row * 32;
    char line[128];
    std::snprintf(line, sizeof line,
                  "%02x %02x %02x %02x   %02x %02x %02x %02x   %02x %02x %02x %02x   "
                  "%02x %02x %02x %02x  %02x %02x %02x %02x  %02x %02x %02x %02x  "
                  "%02x %02x %02x %02x  %02x %02x %02x %02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12],
                  b[13], b[14], b[15], b[16], b[17], b[18], b[19], b[20], b[21], b[22], b[23],
                  b[24], b[25], b[26], b[27], b[28], b[29], b[30], b[31]);
    DebugOutput(line);
  }
}

int StatusResult(const uint8_t* reply) {
  if (reply[7] == HID_STATUS_REJECT_FF) return HID_ERR_STATUS_FF;
  if (reply[7] == HID_STATUS_REJECT_FE) return HID_ERR_STATUS_FE;
  return HID_OK;
}

class BusyScope {
 public:
  explicit BusyScope(std::atomic<int>& busy) : busy_(busy) { ++busy_; }
  ~BusyScope() { --busy_; }

 private:
  std::atomic<int>& busy_;
};

}  // namespace

CHidTransport::CHidTransport() = default;

CHidTransport::~CHidTransport() { CloseInterfaces(); }

int CHidTransport::Transact(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                            uint32_t replyLength, uint32_t* received) {
  return RunTransaction(request, requestLength, reply, replyLength, received, false);
}

int CHidTransport::TransactQuiet(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                                 uint32_t replyLength, uint32_t* received) {
  return RunTransaction(request, requestLength, reply, replyLength, received, true);
}

int CHidTransport::RunTransaction(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                                  uint32_t replyLength, uint32_t* received, bool quiet) {
  BusyScope scope(busy);
  if (received != nullptr) *received = 0;
  if (!IsOpen()) return HID_ERR_NOT_OPEN;

  uint8_t report[kReportSize] = {};
  std::memcpy(report, request, std::min(requestLength, kReportSize));
  const uint8_t command = report[3];
  if (!quiet) {
    DebugOutput("命令");
    TraceRows(report);
  }

  const bool receiver = linkMode.load() == 1;
  CHidDevice& device = receiver ? receiverInterface : cableInterface;
  const uint32_t timeout = quiet ? (receiver ? timeouts_.quietReceiverMs : timeouts_.quietCableMs)
                                 : (receiver ? timeouts_.receiverMs : timeouts_.cableMs);
  int result = HID_ERR_NOT_OPEN;
  {
    // One hold from discard to the last reply read, so replies of two
    // transactions can never cross.
    std::lock_guard lock(ioLock);
    device.DiscardInput();
    uint32_t written = 0;
    if (!device.WriteReport(report, kReportSize, &written, timeout)) {
      result = HID_ERR_WRITE_FAILED;
    } else {
      bool echoed = false;
      for (int attempt = 0; attempt < 2; ++attempt) {
        uint32_t got = 0;
        // Nothing within the time-out: the device is silent, waiting again
        // would only double the wait.
        if (!device.ReadReport(reply, replyLength, &got, timeout)) {
          result = HID_ERR_NOT_OPEN;
          break;
        }
        result = HID_OK;
        if (received != nullptr) *received = got;
        if (got > 3 && reply[3] == command) {
          echoed = true;
          break;
        }
        if (receiver && got > 3 && reply[3] == HID_CMD_QUERY_LINK) {
          result = HID_ERR_LINK_LOST;
          break;
        }
      }
      // Two replies that answer something else are no answer.
      if (result == HID_OK && !echoed) result = HID_ERR_NOT_OPEN;
    }
  }
  if (!quiet) {
    uint8_t shown[kReportSize] = {};
    std::memcpy(shown, reply, std::min(replyLength, kReportSize));
    DebugOutput("返回");
    TraceRows(shown);
  }
  return result;
}

int CHidTransport::Single(uint8_t command, uint8_t length, uint16_t offset, uint8_t* replyData,
                          uint32_t replyCount) {
  HidCommandPacket packet;
  packet.Clear(command);
  packet.SetChunk(length, offset);
  packet.UpdateChecksum();
  uint8_t reply[kReportSize] = {};
  uint32_t got = 0;
  int result;
  {
    std::lock_guard lock(commandLock);
    result = Transact(packet.Bytes(), kReportSize, reply, kReportSize, &got);
  }
  if (result != HID_OK) return result;
  result = StatusResult(reply);
  if (result != HID_OK) return result;
  if (replyData != nullptr) std::memcpy(replyData, reply + 8, replyCount);
  return HID_OK;
}

int CHidTransport::Chunked(const Operation& op, uint8_t* destination, const uint8_t* source,
                           uint32_t length, uint32_t base) {
  if (static_cast<uint64_t>(base) + length > kBlockLimit) {
    char line[96];
    std::snprintf(line, sizeof line, "block of %u bytes at %u passes the 16-bit offset: refused",
                  length, base);
    DebugOutput(line);
    return HID_ERR_NOT_OPEN;
  }
  HidCommandPacket packet;
  packet.Clear(op.command);  // once per operation: later chunks keep earlier bytes past length
  uint8_t reply[kReportSize] = {};
  for (uint32_t position = 0; position < length; position += op.chunk) {
    uint8_t chunk =
        position + op.chunk < length ? op.chunk : static_cast<uint8_t>(length - position);
    if (op.dropWhileBusy && busy.load() != 0) {
      DebugOutput("放弃灯光数据");
      continue;
    }
    packet.SetChunk(chunk, static_cast<uint16_t>(base + position));
    if (op.direction == Direction::Write) std::memcpy(packet.data, source + position, chunk);
    packet.UpdateChecksum();
    uint32_t got = 0;
    int result;
    if (op.lock != nullptr) {
      std::lock_guard lock(*op.lock);
      result = op.quiet ? TransactQuiet(packet.Bytes(), kReportSize, reply, kReportSize, &got)
                        : Transact(packet.Bytes(), kReportSize, reply, kReportSize, &got);
    } else {
      result = Transact(packet.Bytes(), kReportSize, reply, kReportSize, &got);
    }
    if (result != HID_OK) return result;
    result = StatusResult(reply);
    if (result != HID_OK) return result;
    if (op.direction == Direction::Read) std::memcpy(destination + position, reply + 8, chunk);
  }
  return HID_OK;
}

uint64_t CHidTransport::SessionReadyAtMs() const {
  const uint64_t ended = sessionEndedAtMs_.load();
  return ended == 0 ? 0 : ended + timeouts_.endSessionPauseMs;
}

int CHidTransport::BeginSession() {
  if (!IsOpen()) return HID_ERR_NOT_OPEN;
  // The firmware needs the pause after an end before it takes a new session.
  const uint64_t ready = SessionReadyAtMs();
  const uint64_t now = platform::CurrentClock().NowMs();
  if (ready > now) platform::SleepFor(static_cast<uint32_t>(ready - now), nullptr);
  return Single(HID_CMD_BEGIN_SESSION, 0, 0, nullptr, 0);
}

int CHidTransport::EndSession() {
  if (!IsOpen()) return HID_ERR_NOT_OPEN;
  const int result = Single(HID_CMD_END_SESSION, 0, 0, nullptr, 0);
  sessionEndedAtMs_ = std::max<uint64_t>(platform::CurrentClock().NowMs(), 1);
  return result;
}

int CHidTransport::SendControlLight() {
  return Single(HID_CMD_SEND_CONTROL_LIGHT, 0, 0, nullptr, 0);
}

int CHidTransport::ReadDeviceInfo(uint8_t* destination) {
  return Chunked({HID_CMD_READ_DEVICE_INFO, Direction::Read, &commandLock, false, chunkSize},
                 destination, nullptr, 34, 0);
}

int CHidTransport::ReadParameterBlock(uint8_t* destination, uint32_t length, uint32_t base) {
  return Chunked({HID_CMD_READ_PARAMETER_BLOCK, Direction::Read, &commandLock, false, chunkSize},
                 destination, nullptr, length, base);
}

int CHidTransport::WriteParameterBlock(const uint8_t* source, uint32_t length, uint32_t base) {
  return Chunked({HID_CMD_WRITE_PARAMETER_BLOCK, Direction::Write, &commandLock, false, chunkSize},
                 nullptr, source, length, base);
}

int CHidTransport::ReadKeyTable(uint8_t* destination) {
  return Chunked({HID_CMD_READ_KEY_TABLE, Direction::Read, &commandLock, false, chunkSize},
                 destination, nullptr, blockSize, 0);
}

int CHidTransport::WriteKeyTable(const uint8_t* source, uint32_t page) {
  if (page != 0) return HID_ERR_BAD_PAGE;
  return Chunked({HID_CMD_WRITE_KEY_TABLE, Direction::Write, &commandLock, false, chunkSize},
                 nullptr, source, blockSize, 0);
}

int CHidTransport::WriteSecondKeyTable(const uint8_t* source, uint32_t page) {
  if (page != 0) return HID_ERR_BAD_PAGE;
  return Chunked({HID_CMD_WRITE_SECOND_KEY_TABLE, Direction::Write, &commandLock, false, chunkSize},
                 nullptr, source, blockSize, 0);
}

int CHidTransport::ReadKeyLedTable(uint8_t* destination) {
  return Chunked({HID_CMD_READ_KEY_LED_TABLE, Direction::Read, &commandLock, false, chunkSize},
                 destination, nullptr, blockSize / 3u, 0);
}

int CHidTransport::ReadKeyColors(uint8_t* destination, uint32_t length, uint32_t page,
                                 uint32_t pageSize) {
  uint64_t base = static_cast<uint64_t>(page) * pageSize;
  if (base >= kBlockLimit) base = kBlockLimit;  // refused below with the trace line
  return Chunked({HID_CMD_READ_KEY_COLORS, Direction::Read, &commandLock, false, chunkSize},
                 destination, nullptr, length, static_cast<uint32_t>(base));
}

int CHidTransport::WriteKeyColors(const uint8_t* source, uint32_t length, uint32_t page,
                                  uint32_t pageSize) {
  uint64_t base = static_cast<uint64_t>(page) * pageSize;
  if (base >= kBlockLimit) base = kBlockLimit;
  return Chunked({HID_CMD_WRITE_KEY_COLORS, Direction::Write, &lightLock, false, chunkSize},
                 nullptr, source, length, static_cast<uint32_t>(base));
}

int CHidTransport::StreamLightFrame(const uint8_t* frame, uint32_t length) {
  return Chunked({HID_CMD_STREAM_LIGHT_FRAME, Direction::Write, &lightLock, true, chunkSize, true},
                 nullptr, frame, length, 0);
}

int CHidTransport::WriteMacroData(const uint8_t* image, uint32_t length) {
  return Chunked({HID_CMD_WRITE_MACRO_DATA, Direction::Write, &commandLock, false, chunkSize},
                 nullptr, image, length, 0);
}

int CHidTransport::WriteShootData(const uint8_t* image, uint32_t length) {
  return Chunked({HID_CMD_WRITE_SHOOT_DATA, Direction::Write, nullptr, false, kCableChunk}, nullptr,
                 image, length, 0);
}

int CHidTransport::ReadStatus(uint8_t* destination, uint32_t count, uint32_t address) {
  // The reply carries 56 data bytes; more would be copied from past its end.
  if (count > HidCommandPacket::kDataSize || address >= kBlockLimit) {
    char line[64];
    std::snprintf(line, sizeof line, "status read of %u bytes at %u refused", count, address);
    DebugOutput(line);
    return HID_ERR_NOT_OPEN;
  }
  return Single(HID_CMD_READ_STATUS, static_cast<uint8_t>(count), static_cast<uint16_t>(address),
                destination, count);
}

bool CHidTransport::QueryLink() {
  if (linkMode.load() != 1) return true;
  uint8_t reachable = 0;
  return Single(HID_CMD_QUERY_LINK, 0, 0, &reachable, 1) == HID_OK && reachable == 0xFF;
}

bool CHidTransport::SetBlockSize(uint16_t size) {
  if (size > kMaxBlockSize) return false;
  blockSize = size;
  return true;
}

void CHidTransport::SetLinkMode(int kind) {
  if (kind == 2) {
    linkMode = 1;
    chunkSize = kReceiverChunk;
  } else {
    linkMode = 0;
    chunkSize = kCableChunk;
  }
}

void CHidTransport::SetOpen(int value) {
  open = value;
  lightWake.Set();
}

void CHidTransport::SetLightSyncFlag(int value) {
  // Every game event and lighting action clears the flag: unchanged, the
  // light thread has nothing new to see and is left asleep.
  if (lightSyncFlag.exchange(value) != value) lightWake.Set();
  if (value != 0) LightSyncRaised().Set();
}

platform::Event& CHidTransport::LightSyncRaised() {
  static platform::Event raised(false);
  return raised;
}

void CHidTransport::CloseInterfaces() {
  SetOpen(0);
  cableInterface.CancelTransfers();
  receiverInterface.CancelTransfers();
  std::lock_guard lock(ioLock);
  cableInterface.CloseHidDevice();
  receiverInterface.CloseHidDevice();
}
