#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "device/CHidDevice.h"
#include "device/HidCommandPacket.h"
#include "platform/sync/Event.h"

// One device's end of the 64-byte command protocol, over its cable and its
// receiver interface. Large blocks go in chunks sized by the link.
class CHidTransport {
 public:
  // Time-outs in milliseconds; tests shorten them.
  struct Timeouts {
    uint32_t cableMs = 1000;
    uint32_t receiverMs = 5000;
    uint32_t quietCableMs = 1000;
    uint32_t quietReceiverMs = 500;
    uint32_t endSessionPauseMs = 10;
  };

  static constexpr uint16_t kMaxBlockSize = 512;
  static constexpr uint8_t kCableChunk = 56;
  static constexpr uint8_t kReceiverChunk = 24;

  CHidTransport();
  ~CHidTransport();
  CHidTransport(const CHidTransport&) = delete;
  CHidTransport& operator=(const CHidTransport&) = delete;

  int Transact(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t replyLength,
               uint32_t* received);
  int TransactQuiet(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                    uint32_t replyLength, uint32_t* received);

  // A session starts no earlier than the end-of-session pause after the last
  // one ended (waiting only for what is left of it); the end itself is sent
  // at once, so no caller sleeps out the pause.
  int BeginSession();
  int EndSession();
  // The clock time from which BeginSession starts without waiting.
  uint64_t SessionReadyAtMs() const;
  int SendControlLight();
  int ReadDeviceInfo(uint8_t* destination);  // 34 bytes
  int ReadParameterBlock(uint8_t* destination, uint32_t length, uint32_t base);
  int WriteParameterBlock(const uint8_t* source, uint32_t length, uint32_t base);
  int ReadKeyTable(uint8_t* destination);  // blockSize bytes
  int WriteKeyTable(const uint8_t* source, uint32_t page);
  int WriteSecondKeyTable(const uint8_t* source, uint32_t page);
  int ReadKeyLedTable(uint8_t* destination);  // blockSize / 3 bytes
  int ReadKeyColors(uint8_t* destination, uint32_t length, uint32_t page, uint32_t pageSize);
  int WriteKeyColors(const uint8_t* source, uint32_t length, uint32_t page, uint32_t pageSize);
  int StreamLightFrame(const uint8_t* frame, uint32_t length);
  int WriteMacroData(const uint8_t* image, uint32_t length);
  int WriteShootData(const uint8_t* image, uint32_t length);
  int ReadStatus(uint8_t* destination, uint32_t count, uint32_t address);
  bool QueryLink();

  bool SetBlockSize(uint16_t size);
  void SetLinkMode(int kind);
  bool IsOpen() const { return open.load() != 0; }

  // Setters of the two flags the light thread idles on; each change wakes it.
  void SetOpen(int value);
  void SetLightSyncFlag(int value);
  // Set whenever any transport's lightSyncFlag is raised: wakes the shell's
  // light synchronisation, so a newly synchronised device starts at once.
  static platform::Event& LightSyncRaised();

  // Clears `open`, ends transfers waiting on either interface, then closes
  // both under ioLock, so a close never waits out a reply time-out.
  void CloseInterfaces();

  void SetTimeouts(const Timeouts& timeouts) { timeouts_ = timeouts; }
  const Timeouts& GetTimeouts() const { return timeouts_; }
  uint8_t GetChunkSize() const { return chunkSize.load(); }

  std::atomic<uint16_t> blockSize{kMaxBlockSize};
  std::atomic<int> busy{0};  // transactions running now
  std::atomic<int> open{0};
  std::atomic<int> lightSyncFlag{0};
  // Set on every change of `open` or `lightSyncFlag`; the light thread waits
  // on it (with its stop event) while it has nothing to draw.
  platform::Event lightWake{false};
  CHidDevice cableInterface;
  CHidDevice receiverInterface;
  std::mutex ioLock;
  std::mutex auxLock;
  std::mutex commandLock;
  std::mutex lightLock;
  std::atomic<int> linkMode{0};
  std::atomic<uint8_t> chunkSize{kReceiverChunk};

 private:
  enum class Direction { None, Read, Write };
  struct Operation {
    uint8_t command;
    Direction direction;
    std::mutex* lock;  // held for each report; null: none
    bool quiet;
    uint8_t chunk;
    bool dropWhileBusy = false;  // light frames give way to any transaction
  };

  int RunTransaction(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                     uint32_t replyLength, uint32_t* received, bool quiet);
  int Single(uint8_t command, uint8_t length, uint16_t offset, uint8_t* replyData,
             uint32_t replyCount);
  int Chunked(const Operation& op, uint8_t* destination, const uint8_t* source, uint32_t length,
              uint32_t base);

  Timeouts timeouts_;
  // When the last EndSession was sent; 0 before the first.
  std::atomic<uint64_t> sessionEndedAtMs_{0};
};
