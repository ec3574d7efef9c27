#include "storage/AudioStyleFile.h"

#include <string>

#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/ProfileFileSafety.h"

using DuiLib::CDuiString;

namespace {

constexpr const char* kDeviceKey = "Device";

void Trace(const std::string& text) { DebugOutput(std::string_view("AudioFile: " + text + "\n")); }

// The "Device" member when it is an object; anything else counts as absent.
Json::Value DeviceOf(const Json::Value& root) {
  const Json::Value& device = JsonMember(root, kDeviceKey);
  return device.isObject() ? device : Json::Value();
}

// Whether the user file may be written over: yes when it is missing or
// usable, and when it cannot be used only once its bytes are kept as .bad.
bool MayReplace(const CDuiString& path) {
  const StoredDocument stored = ReadStoredDocument(path);
  if (stored.state == StoredDocument::State::Missing) return true;
  if (stored.Damaged()) return KeepBadCopy(path, stored.reason);
  if (DeviceOf(stored.root).isNull()) return KeepBadCopy(path, "no \"Device\" object");
  return true;
}

// The default's "Device", its whole file written as the user's when allowed.
// A default that is missing or no JSON object is never written.
Json::Value CopyDefault(const CDuiString& defaultPath, const CDuiString& userPath) {
  const Json::Value defaults = JsonFileHelper::ReadJsonFile(defaultPath);
  if (!defaults.isObject()) {
    Trace("the default " + defaultPath.str() + " is missing or no JSON object");
    return Json::Value();
  }
  if (userPath.IsEmpty()) {
    Trace("no user data folder; the styles last for this run");
  } else if (!MayReplace(userPath)) {
    Trace(userPath.str() + " is left as it is; the styles last for this run");
  } else if (JsonFileHelper::WriteStyledJsonFile(defaults, userPath) != 0) {
    Trace("cannot write " + userPath.str());
  }
  return DeviceOf(defaults);
}

}  // namespace

Json::Value LoadAudioFileDevice(const CDuiString& userPath, const CDuiString& defaultPath) {
  if (!userPath.IsEmpty()) {
    Json::Value device = DeviceOf(JsonFileHelper::ReadJsonFile(userPath));
    if (!device.isNull()) return device;
  }
  return CopyDefault(defaultPath, userPath);
}

Json::Value ResetAudioFileDevice(const CDuiString& userPath, const CDuiString& defaultPath) {
  return CopyDefault(defaultPath, userPath);
}

int WriteAudioFileDevice(const Json::Value& device, const CDuiString& path) {
  if (path.IsEmpty()) {
    Trace("no user data folder; the styles last for this run");
    return -1;
  }
  StoredDocument stored = ReadStoredDocument(path);
  if (!KeepBeforeRewrite(path, stored)) {
    Trace(path.str() + " is left as it is, nothing written");
    return -1;
  }
  Json::Value root =
      stored.root.isObject() ? std::move(stored.root) : Json::Value(Json::objectValue);
  root[kDeviceKey] = device;
  const int result = JsonFileHelper::WriteStyledJsonFile(root, path);
  if (result != 0) Trace("cannot write " + path.str());
  return result;
}
