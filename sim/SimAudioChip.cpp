#include "sim/SimAudioChip.h"

#include <json/value.h>

#include <array>

#include "platform/audiochip/PropertyText.h"
#include "platform/json/JsonStyledWriter.h"
#include "sim/StateFolder.h"

namespace sim {
namespace {

using platform::audiochip::kCaptureList;
using platform::audiochip::kPropertyBufferSize;
using platform::audiochip::kPropertyWrite;
using platform::audiochip::kRenderList;
using platform::audiochip::PutInteger;
using platform::audiochip::PutNumber;
using platform::audiochip::PutText;
using platform::audiochip::TakeFloat;
using platform::audiochip::TakeInteger;

constexpr const char* kLevels[] = {"VolumeControl", "VolumeScalarControl", "AAVolumeControl",
                                   "AAVolumeScalarControl"};

}  // namespace

SimAudioChip::SimAudioChip() {
  endpoints_[kRenderList] = {{0x100, 1, 0, 1}};
  endpoints_[kCaptureList] = {{0x200, 2, 0, 1}};
  features_[kRenderList] = features_[kCaptureList] = "131072,0,0,0,0,0,0";
  for (const char* name : {"VolumeScalarControl", "AAVolumeScalarControl"}) {
    properties_[{kCaptureList, name}] = "0.5";
  }
  for (const char* name : {"MuteControl", "AAMuteControl", "GetAAMaxVol", "Enable_MAGICVOICE",
                           "MagicVoice_Selection"}) {
    properties_[{kCaptureList, name}] = "0";
  }
}

bool SimAudioChip::IsLevel(const std::string& name) {
  for (const char* level : kLevels) {
    if (name == level) return true;
  }
  return false;
}

void SimAudioChip::SetEndpoints(int listKind, std::vector<Info> endpoints) {
  const bool added = !endpoints.empty();
  {
    std::lock_guard lock(mutex_);
    endpoints_[listKind & 1] = std::move(endpoints);
  }
  // As a sound server announces a sink or source it adds.
  if (added) platform::audiochip::NoteEndpointsAdded();
}

void SimAudioChip::SetFeatureText(int listKind, std::string text) {
  std::lock_guard lock(mutex_);
  features_[listKind & 1] = std::move(text);
}

void SimAudioChip::SetProperty(int listKind, const std::string& name, std::string text) {
  std::lock_guard lock(mutex_);
  properties_[{listKind & 1, name}] = std::move(text);
}

std::optional<std::string> SimAudioChip::Property(int listKind, const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto found = properties_.find({listKind & 1, name});
  if (found == properties_.end()) return std::nullopt;
  return found->second;
}

void SimAudioChip::SetInitResult(int result) {
  std::lock_guard lock(mutex_);
  initResult_ = result;
}

void SimAudioChip::FailReads(const std::string& name, bool fail) {
  std::lock_guard lock(mutex_);
  if (fail) {
    failReads_.insert(name);
  } else {
    failReads_.erase(name);
  }
}

void SimAudioChip::FailWrites(const std::string& name, bool fail) {
  std::lock_guard lock(mutex_);
  if (fail) {
    failWrites_.insert(name);
  } else {
    failWrites_.erase(name);
  }
}

std::vector<SimAudioChip::Write> SimAudioChip::Writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void SimAudioChip::ClearWrites() {
  std::lock_guard lock(mutex_);
  writes_.clear();
}

void SimAudioChip::SetStateFolder(std::string folder) {
  std::lock_guard lock(mutex_);
  stateFolder_ = PrepareStateFolder(std::move(folder));
}

void SimAudioChip::SaveStateLocked() const {
  if (stateFolder_.empty()) return;
  Json::Value state(Json::objectValue);
  Json::Value& properties = state["Properties"] = Json::Value(Json::objectValue);
  for (const auto& [key, text] : properties_) {
    properties[key.first == kRenderList ? "Render" : "Capture"][key.second] = text;
  }
  Json::Value& log = state["Writes"] = Json::Value(Json::arrayValue);
  for (const Write& write : writes_) {
    Json::Value row(Json::objectValue);
    row["Endpoint"] = write.listKind == kRenderList ? "Render" : "Capture";
    row["Name"] = write.name;
    if (write.aux) row["Aux"] = *write.aux;
    row["Value"] = write.value;
    log.append(row);
  }
  const std::string path = stateFolder_ + "audiochip.json";
  ReplaceStateFile(path, WriteStyledJson(state) + "\n");
}

int SimAudioChip::ConfLibInit() {
  std::lock_guard lock(mutex_);
  return initResult_;
}

int SimAudioChip::CreateDeviceList() { return 0; }

int SimAudioChip::GetDeviceCount(int listKind, uint32_t* count) {
  std::lock_guard lock(mutex_);
  if (count == nullptr || (listKind != kRenderList && listKind != kCaptureList)) return -1;
  *count = static_cast<uint32_t>(endpoints_[listKind].size());
  return 0;
}

int SimAudioChip::GetDeviceById(int listKind, uint32_t index, Info* info) {
  std::lock_guard lock(mutex_);
  if (info == nullptr || (listKind != kRenderList && listKind != kCaptureList) ||
      index >= endpoints_[listKind].size()) {
    return -1;
  }
  *info = endpoints_[listKind][index];
  return 0;
}

int SimAudioChip::ListOf(const Info& info) const {
  for (int list : {kRenderList, kCaptureList}) {
    for (const Info& endpoint : endpoints_[list]) {
      if (endpoint.word0 == info.word0 && endpoint.type == info.type) return list;
    }
  }
  return -1;
}

int SimAudioChip::PropertyControl(Info info, const char* name, uint8_t* value, const int32_t* aux,
                                  int access) {
  std::lock_guard lock(mutex_);
  const int list = ListOf(info);
  if (list < 0 || name == nullptr || value == nullptr) return -1;
  const std::string property = name;
  if (access == kPropertyWrite) {
    if (failWrites_.count(property) != 0) return -1;
    // Kept as the text a read gives back, never in the C locale's spelling.
    std::array<uint8_t, kPropertyBufferSize> buffer{};
    if (IsLevel(property)) {
      PutNumber(buffer.data(), TakeFloat(value));
    } else {
      PutInteger(buffer.data(), TakeInteger(value));
    }
    const std::string text(reinterpret_cast<const char*>(buffer.data()));
    writes_.push_back({list, property, aux ? std::optional<int32_t>(*aux) : std::nullopt, text});
    properties_[{list, property}] = text;
    SaveStateLocked();
    return 0;
  }
  if (failReads_.count(property) != 0) return -1;
  std::string text;
  if (property == "GetSupportFeature") {
    text = features_[list];
  } else {
    auto found = properties_.find({list, property});
    if (found == properties_.end()) return -1;
    text = found->second;
  }
  PutText(value, text);
  return 0;
}

}  // namespace sim
