#include "sim/SimHeadset.h"

#include <json/value.h>

#include <algorithm>

namespace sim {
namespace {

constexpr size_t kLedReportSize = 17;

}  // namespace

SimHeadset::SimHeadset(platform::hid::SimulatedBus& bus, Identity identity)
    : SimLightingDevice(bus, std::move(identity)) {}

int SimHeadset::BankIndex(uint8_t bank) {
  return bank == 0x22 ? 0 : bank == 0x44 ? 1 : -1;
}

int SimHeadset::RegisterIndex(uint8_t reg) {
  return reg >= 0xAA && reg <= 0xAF ? reg - 0xAA : -1;
}

std::vector<uint8_t> SimHeadset::LedRegister(uint8_t bank, uint8_t reg) const {
  const int b = BankIndex(bank);
  const int r = RegisterIndex(reg);
  if (b < 0 || r < 0) return {};
  std::lock_guard lock(mutex_);
  const auto& bytes = registers_[b][r];
  return {bytes.begin(), bytes.end()};
}

std::vector<std::vector<uint8_t>> SimHeadset::LedReports() const {
  std::lock_guard lock(mutex_);
  return {reports_.begin(), reports_.end()};
}

size_t SimHeadset::LedReportCount() const {
  std::lock_guard lock(mutex_);
  return reportCount_;
}

size_t SimHeadset::MalformedLedReports() const {
  std::lock_guard lock(mutex_);
  return malformed_;
}

void SimHeadset::ClearLedReports() {
  std::lock_guard lock(mutex_);
  reports_.clear();
}

void SimHeadset::OnOutputReport(std::span<const uint8_t> report) {
  ++reportCount_;
  if (reports_.size() == kMaxLoggedReports) reports_.pop_front();
  reports_.emplace_back(report.begin(), report.end());
  const int b = report.size() == kLedReportSize ? BankIndex(report[1]) : -1;
  const int r = report.size() == kLedReportSize ? RegisterIndex(report[2]) : -1;
  if (b < 0 || r < 0) {
    ++malformed_;
    return;
  }
  std::copy_n(report.begin() + 3, kRegisterBytes, registers_[b][r].begin());
}

void SimHeadset::AddState(Json::Value& state) const {
  SimLightingDevice::AddState(state);
  Json::Value& banks = state["LedRegisters"] = Json::Value(Json::objectValue);
  for (int b = 0; b < 2; ++b) {
    Json::Value& bank = banks[b == 0 ? "22" : "44"] = Json::Value(Json::arrayValue);
    for (const auto& reg : registers_[b]) {
      Json::Value bytes(Json::arrayValue);
      for (uint8_t byte : reg) bytes.append(byte);
      bank.append(bytes);
    }
  }
}

}  // namespace sim
