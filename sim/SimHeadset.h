#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "sim/SimLightingDevice.h"

namespace sim {

// The headset's firmware: the lighting device plus its LED registers, two
// banks (0x22, 0x44) of six registers (0xAA-0xAF) of seven bytes, set by
// output report 0xFF. Every LED report is kept in order (the oldest dropped
// beyond kMaxLoggedReports).
class SimHeadset : public SimLightingDevice {
 public:
  static constexpr size_t kRegisterBytes = 7;
  static constexpr size_t kMaxLoggedReports = 4096;

  SimHeadset(platform::hid::SimulatedBus& bus, Identity identity);

  // A register's seven data bytes; empty for an unknown bank or register.
  std::vector<uint8_t> LedRegister(uint8_t bank, uint8_t reg) const;
  std::vector<std::vector<uint8_t>> LedReports() const;
  size_t LedReportCount() const;  // all since start, dropped ones too
  size_t MalformedLedReports() const;
  void ClearLedReports();

 protected:
  void OnOutputReport(std::span<const uint8_t> report) override;
  void AddState(Json::Value& state) const override;

 private:
  static int BankIndex(uint8_t bank);
  static int RegisterIndex(uint8_t reg);

  std::array<std::array<std::array<uint8_t, kRegisterBytes>, 6>, 2> registers_{};
  std::deque<std::vector<uint8_t>> reports_;
  size_t reportCount_ = 0;
  size_t malformed_ = 0;
};

}  // namespace sim
