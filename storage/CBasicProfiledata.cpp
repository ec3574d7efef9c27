#include "storage/CBasicProfiledata.h"

#include <errno.h>

#include <string.h>

#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "platform/clock/Clock.h"
#include "platform/timer/Timers.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonReader.h"
#include "storage/ProfileFileSafety.h"
#include "storage/ProfileWriter.h"
#include "storage/ShellServices.h"
#include "storage/TextConversions.h"

using DuiLib::CDuiString;

namespace {

void Trace(const std::string& text) { DebugOutput(std::string_view(text)); }

// A profile document as read (Missing, Parsed or Damaged); a "Device" that is
// no array or, when slot is given, a slot that holds something other than an
// entry makes a parsed file damaged too. skipDevice: the position of "Device"
// the caller replaces, read as null.
StoredDocument ReadProfileDocument(const CDuiString& path, std::optional<int> skipDevice,
                                   std::optional<int> slot) {
  std::optional<JsonSkip> skip;
  if (skipDevice) skip = JsonSkip{"Device", static_cast<Json::ArrayIndex>(*skipDevice)};
  StoredDocument document = ReadStoredDocument(path, skip ? &*skip : nullptr);
  if (document.state != StoredDocument::State::Parsed) return document;
  const Json::Value& device = JsonMember(document.root, "Device");
  if (!device.isNull() && !device.isArray()) {
    document.state = StoredDocument::State::Damaged;
    document.reason = "\"Device\" is not an array";
  } else if (slot) {
    const Json::Value& entry = JsonItem(device, *slot);
    if (!entry.isNull() && !entry.isObject()) {
      document.state = StoredDocument::State::Damaged;
      document.reason = "device entry " + std::to_string(*slot) + " is not an object";
    }
  }
  return document;
}

// Why a readable profile document gives no entry for the slot, for the trace
// of its repair.
std::string MissingEntryReason(const StoredDocument& document, int slot) {
  if (document.state == StoredDocument::State::Missing) return "no file";
  const Json::Value& device = JsonMember(document.root, "Device");
  if (device.isNull()) return "no \"Device\"";
  if (static_cast<int>(device.size()) <= slot) {
    return "\"Device\" holds " + std::to_string(device.size()) + " entries";
  }
  return "device entry " + std::to_string(slot) + " is null";
}

Json::Value& DeviceSlot(Json::Value& document, int deviceIndex) {
  if (!document.isObject()) {
    document = Json::Value(Json::objectValue);
  }
  return WritableItem(WritableMember(document, "Device"),
                      static_cast<Json::ArrayIndex>(deviceIndex));
}

KeyCodeEntry UnpackAssignment(int packed, uint16_t key) {
  KeyCodeEntry entry;
  entry.key = key;
  entry.group = static_cast<uint8_t>(packed >> 16);
  entry.value = static_cast<uint8_t>(packed >> 8);
  entry.code = static_cast<uint8_t>(packed);
  return entry;
}

std::vector<KeyListEntry> ReadKeyList(const Json::Value& entry) {
  std::vector<KeyListEntry> keys;
  const Json::Value& list = JsonMember(entry, "KeyList");
  if (!list.isArray()) {
    return keys;
  }
  keys.reserve(list.size());
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    const Json::Value& item = list[i];
    const uint16_t key = static_cast<uint16_t>(i);
    keys.push_back({UnpackAssignment(JsonInt(item, "Assignment"), key),
                    UnpackAssignment(JsonInt(item, "DefaultAssignment"), key)});
  }
  return keys;
}

void WriteKeyList(Json::Value& entry, const std::vector<KeyListEntry>& keys) {
  Json::Value& list = WritableMember(entry, "KeyList");
  for (size_t i = 0; i < keys.size(); ++i) {
    const KeyCodeEntry& current = keys[i].current;
    WritableMember(WritableItem(list, static_cast<Json::ArrayIndex>(i)), "Assignment") =
        current.group << 16 | current.value << 8 | (current.code & 0xFF);
  }
}

// The profile document at path ready to take the entry at index: an object
// (a damaged file kept aside first), or nothing with *error set when a
// damaged file could not be kept.
std::optional<Json::Value> DocumentForWrite(const CDuiString& path, int index, int* error) {
  StoredDocument document = ReadProfileDocument(path, index, std::nullopt);
  if (!KeepBeforeRewrite(path, document)) {
    *error = EACCES;
    return std::nullopt;
  }
  if (document.Damaged() && document.root.isNull()) document.root = Json::Value(Json::objectValue);
  return std::move(document.root);
}

// The writer thread's save: the entry into the file's device slot.
int WriteEntryToFile(const CDuiString& path, int index, Json::Value entry) {
  int error = 0;
  std::optional<Json::Value> document = DocumentForWrite(path, index, &error);
  if (!document) return error;
  const JsonRepairContext repairs(path.str());
  DeviceSlot(*document, index).swap(entry);
  return JsonFileHelper::WriteStyledJsonFile(*document, path);
}

// Every profile entry alive, for flushing them all (UI thread only).
std::set<CBasicProfiledata*>& LiveProfiles() {
  static std::set<CBasicProfiledata*> live;
  return live;
}

bool writerThreadSaves = false;

}  // namespace

// What the writer thread reports back to the UI thread; outlives the entry
// when a write finishes after it is gone.
struct CBasicProfiledata::SaveState {
  int lastError = 0;
  bool failureShown = false;
};

CBasicProfiledata::CBasicProfiledata() : saveState_(std::make_shared<SaveState>()) {
  LiveProfiles().insert(this);
}

CBasicProfiledata::~CBasicProfiledata() {
  FlushSave();
  platform::KillControlTimers(this);
  LiveProfiles().erase(this);
}

void CBasicProfiledata::UseWriterThread(bool use) { writerThreadSaves = use; }

int CBasicProfiledata::SaveEntry() {
  if (!writerThreadSaves) return WriteEntry(m_Entry, m_UserProfilePath);
  if (!DeviceIndexValid()) {
    return EINVAL;
  }
  if (m_UserProfilePath.IsEmpty() || m_UserProfilePath == blockedPath_) {
    return kNotStored;
  }
  saveDirty_ = true;
  // A timer already set writes this change too, even when it runs late: a
  // write here as well would be a second one within the interval.
  if (!saveTimerSet_) {
    const uint64_t now = platform::CurrentClock().NowMs();
    if (!submitted_ || now - lastSubmitMs_ >= kSaveIntervalMs) {
      SubmitSave();
    } else {
      ArmSaveTimer(kSaveIntervalMs - (now - lastSubmitMs_));
    }
  }
  return saveState_->lastError;
}

void CBasicProfiledata::ArmSaveTimer(uint64_t delayMs) {
  saveTimerSet_ = true;
  platform::SetControlTimer(this, kSaveTimerId, static_cast<UINT>(delayMs), [this](UINT_PTR) {
    platform::KillControlTimer(this, kSaveTimerId);
    saveTimerSet_ = false;
    if (!saveDirty_ || m_UserProfilePath.IsEmpty() || m_UserProfilePath == blockedPath_) return;
    const uint64_t since = platform::CurrentClock().NowMs() - lastSubmitMs_;
    if (since >= kSaveIntervalMs) {
      SubmitSave();
    } else {
      ArmSaveTimer(kSaveIntervalMs - since);
    }
  });
}

void CBasicProfiledata::SubmitSave() {
  saveDirty_ = false;
  submitted_ = true;
  lastSubmitMs_ = platform::CurrentClock().NowMs();
  submittedPath_ = m_UserProfilePath;
  const std::weak_ptr<SaveState> state = saveState_;
  const CDuiString path = m_UserProfilePath;
  ProfileWriter::Instance().Submit(
      path.str(),
      [path, index = m_DeviceIndex, entry = m_Entry]() mutable {
        return WriteEntryToFile(path, index, std::move(entry));
      },
      [state, path](int result) {
        const std::shared_ptr<SaveState> alive = state.lock();
        if (!alive) return;
        alive->lastError = result;
        if (result == 0) return;
        char reason[128];
        Trace("profile " + path.str() + " could not be saved (" +
              std::string(strerror_r(result, reason, sizeof reason)) +
              "); the next change tries again\n");
        if (alive->failureShown) return;
        alive->failureShown = true;
        NoticeSaveFailed(path.str());
      });
}

int CBasicProfiledata::FlushSave() {
  if (saveTimerSet_) {
    platform::KillControlTimer(this, kSaveTimerId);
    saveTimerSet_ = false;
  }
  if (saveDirty_ && !m_UserProfilePath.IsEmpty() && m_UserProfilePath != blockedPath_) {
    SubmitSave();
  }
  saveDirty_ = false;
  if (!submitted_) return 0;
  return ProfileWriter::Instance().WaitIdle(submittedPath_.str());
}

void CBasicProfiledata::FlushAllSaves() {
  for (CBasicProfiledata* profile : LiveProfiles()) profile->FlushSave();
  ProfileWriter::Instance().WaitAllIdle();
}

int CBasicProfiledata::WriteEntry(const Json::Value& entry, const CDuiString& path) {
  if (!DeviceIndexValid()) {
    return EINVAL;
  }
  // No file to write: the entry lives in memory (traced when that began).
  if (path.IsEmpty() || path == blockedPath_) {
    return kNotStored;
  }
  // A write of our own still waiting would land after this one.
  if (writerThreadSaves) FlushAllSaves();
  int error = 0;
  std::optional<Json::Value> document = DocumentForWrite(path, m_DeviceIndex, &error);
  if (!document) return error;
  const JsonRepairContext repairs(path.str());
  Json::Value& slot = DeviceSlot(*document, m_DeviceIndex);
  // Our own entries are lent to the document for the write instead of being
  // copied into it: the copy would be a third of a save's time.
  Json::Value* own = &entry == &m_Entry        ? &m_Entry
                     : &entry == &m_OtherEntry ? &m_OtherEntry
                                               : nullptr;
  if (own == nullptr) {
    slot = entry;
    return WriteFile(*document, path);
  }
  struct GiveBack {
    Json::Value& lent;
    Json::Value& owner;
    ~GiveBack() { lent.swap(owner); }
  } giveBack{slot, *own};
  slot.swap(*own);
  return WriteFile(*document, path);
}


int CBasicProfiledata::SaveOtherEntry(const CDuiString& path) {
  return WriteEntry(m_OtherEntry, path);
}

int CBasicProfiledata::WriteFile(const Json::Value& document, const CDuiString& path) {
  return JsonFileHelper::WriteStyledJsonFile(document, path);
}

void CBasicProfiledata::SetUserProfilePath(const CDuiString& path) {
  if (!path.IsEmpty()) {
    // What is waiting goes to the file it was made for.
    if (path != m_UserProfilePath) FlushSave();
    m_UserProfilePath = path;
  }
}

void CBasicProfiledata::ClearUserProfilePath() {
  FlushSave();
  m_UserProfilePath = CDuiString();
}

void CBasicProfiledata::SetDefaultProfilePath(const CDuiString& path) {
  if (!path.IsEmpty()) {
    m_DefaultProfilePath = path;
  }
}

bool CBasicProfiledata::DeviceIndexValid() const {
  if (m_DeviceIndex >= 0 && m_DeviceIndex <= kMaxDeviceIndex) {
    return true;
  }
  Trace("profile: device index " + std::to_string(m_DeviceIndex) + " is out of range\n");
  return false;
}

Json::Value CBasicProfiledata::LoadEntryFrom(const CDuiString& path) {
  if (!DeviceIndexValid()) {
    return Json::Value();
  }
  // Reads see the newest content.
  if (writerThreadSaves) FlushAllSaves();
  StoredDocument document;
  if (!path.IsEmpty()) {
    document = ReadProfileDocument(path, std::nullopt, m_DeviceIndex);
    if (document.state == StoredDocument::State::Parsed) {
      Json::Value& slot = document.root["Device"];
      if (JsonItem(slot, m_DeviceIndex).isObject()) {
        if (path == blockedPath_) blockedPath_.Empty();
        return std::move(slot[static_cast<Json::ArrayIndex>(m_DeviceIndex)]);
      }
    }
  }
  bool writable = !path.IsEmpty();
  if (document.Damaged() || document.notUtf8) {
    writable = KeepBeforeRewrite(path, document);
    // Keep what was readable of a file whose "Device" alone was wrong.
    if (!document.root.isObject()) document.root = Json::Value(Json::objectValue);
  }
  const Json::Value templateDocument = JsonFileHelper::ReadJsonFile(m_DefaultProfilePath);
  Json::Value entry = JsonItem(JsonMember(templateDocument, "Device"), m_DeviceIndex);
  if (!entry.isObject()) {
    entry = Json::Value();
  }
  if (path.IsEmpty()) {
    return entry;
  }
  // A damaged file was traced when it was kept aside.
  if (!document.Damaged()) {
    Trace(path.str() + " has no device entry " + std::to_string(m_DeviceIndex) + " (" +
          MissingEntryReason(document, m_DeviceIndex) + "): filled from the template" +
          (entry.isNull() ? ", which has none either" : "") + "\n");
  }
  if (!writable) {
    Trace("profile " + path.str() + ": the template's settings are used in memory and not saved\n");
    blockedPath_ = path;
    return entry;
  }
  if (path == blockedPath_) blockedPath_.Empty();
  // A device slot that held something other than an entry is replaced.
  Json::Value& device = WritableMember(document.root, "Device");
  if (!device.isArray()) device = Json::Value(Json::arrayValue);
  DeviceSlot(document.root, m_DeviceIndex) = entry;
  WriteFile(document.root, path);
  return entry;
}

const Json::Value& CBasicProfiledata::LoadEntry(const CDuiString& path) {
  m_Entry = LoadEntryFrom(path);
  return m_Entry;
}

const Json::Value& CBasicProfiledata::LoadOtherEntry(const CDuiString& path) {
  m_OtherEntry = LoadEntryFrom(path);
  return m_OtherEntry;
}

LightInfo CBasicProfiledata::GetLightInfo() {
  const Json::Value& stored = JsonMember(m_Entry, "LightInfo");
  LightInfo info;
  info.SelectItem = JsonByte(stored, "SelectItem");
  info.Light = JsonByte(stored, "Light");
  info.Speed = JsonByte(stored, "Speed");
  info.Fx = JsonByte(stored, "Fx");
  info.MultiColor = JsonFlag(stored, "MultiColor");
  info.Red = JsonByte(stored, "Red");
  info.Green = JsonByte(stored, "Green");
  info.Blue = JsonByte(stored, "Blue");
  info.ZZCCLedMode = JsonByte(stored, "ZZCCLedMode");
  info.CustomGroup = JsonByte(stored, "CustomGroup");
  info.OldLedmode = JsonByte(stored, "OldLedmode");
  m_CurrentLightInfo = info;
  return info;
}

void CBasicProfiledata::SetLightInfo(const LightInfo& info) {
  m_CurrentLightInfo = info;
  Json::Value stored(Json::objectValue);
  stored["SelectItem"] = info.SelectItem;
  stored["Light"] = info.Light;
  stored["Speed"] = info.Speed;
  stored["Fx"] = info.Fx;
  stored["MultiColor"] = info.MultiColor ? 1 : 0;
  stored["Red"] = info.Red;
  stored["Green"] = info.Green;
  stored["Blue"] = info.Blue;
  stored["ZZCCLedMode"] = info.ZZCCLedMode;
  stored["CustomGroup"] = info.CustomGroup;
  stored["OldLedmode"] = info.OldLedmode;
  WritableMember(m_Entry, "LightInfo") = std::move(stored);
}

AudioLightInfo CBasicProfiledata::GetAudioLightInfo() const {
  const Json::Value& stored = JsonMember(m_Entry, "AudioLightInfo");
  AudioLightInfo info;
  info.AudioMode = JsonByte(stored, "AudioMode");
  info.BkColorR = JsonByte(stored, "BkColorR");
  info.BkColorG = JsonByte(stored, "BkColorG");
  info.BkColorB = JsonByte(stored, "BkColorB");
  info.FgColorR = JsonByte(stored, "FgColorR");
  info.FgColorG = JsonByte(stored, "FgColorG");
  info.FgColorB = JsonByte(stored, "FgColorB");
  info.SevenColorFlags = JsonFlag(stored, "7ColorFlags");
  info.ColorTypeFlags = JsonFlag(stored, "ColorTypeFlags");
  return info;
}

void CBasicProfiledata::SetAudioLightInfo(const AudioLightInfo& info) {
  Json::Value stored(Json::objectValue);
  stored["AudioMode"] = info.AudioMode;
  stored["BkColorR"] = info.BkColorR;
  stored["BkColorG"] = info.BkColorG;
  stored["BkColorB"] = info.BkColorB;
  stored["FgColorR"] = info.FgColorR;
  stored["FgColorG"] = info.FgColorG;
  stored["FgColorB"] = info.FgColorB;
  stored["7ColorFlags"] = info.SevenColorFlags ? 1 : 0;
  stored["ColorTypeFlags"] = info.ColorTypeFlags ? 1 : 0;
  WritableMember(m_Entry, "AudioLightInfo") = std::move(stored);
}

std::vector<LightListEntry> CBasicProfiledata::GetLightList() const {
  std::vector<LightListEntry> leds;
  const Json::Value& list = JsonMember(m_Entry, "LightList");
  if (!list.isArray()) {
    return leds;
  }
  leds.resize(list.size());
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    const Json::Value& item = list[i];
    if (!item.isObject()) {
      continue;
    }
    LightListEntry& led = leds[i];
    led.present = 1;
    led.LEDREGMode = JsonByte(item, "LEDREGMode");
    led.LEDBrightness = JsonByte(item, "LEDBrightness");
    led.LEDSpeed = JsonByte(item, "LEDSpeed");
    led.LEDMultiColor = JsonFlag(item, "LEDMultiColor");
    led.LEDDirection = JsonFlag(item, "LEDDirection");
    led.red = JsonByte(item, "red");
    led.green = JsonByte(item, "green");
    led.blue = JsonByte(item, "blue");
  }
  return leds;
}

const Json::Value& CBasicProfiledata::LoadCustomLightList(const CDuiString& path) {
  m_CustomLightList = JsonFileHelper::ReadJsonFile(path);
  const size_t slash = path.str().rfind('/');
  lightListFolder_ = slash == std::string::npos ? std::string() : path.str().substr(0, slash + 1);
  return m_CustomLightList;
}

std::vector<LightEffectStep> CBasicProfiledata::GetCustomLightEffect() const {
  std::vector<LightEffectStep> steps;
  if (m_CustomLightList.isNull()) {
    return steps;
  }
  const Json::Value& lists = JsonMember(m_CustomLightList, "LightInfo");
  const Json::Value& item = JsonItem(JsonItem(lists, m_DeviceIndex), m_CurrentLightInfo.SelectItem);
  const std::string guid = JsonString(item, "Guid");
  if (!IsSafeFileName(guid)) {
    return steps;
  }
  const CDuiString effectPath(lightListFolder_ + Utf8ToDuiString(guid).str() + ".light");
  const Json::Value effect = JsonFileHelper::ReadJsonFile(effectPath);
  const Json::Value& list = JsonMember(effect, "LEDEffectList");
  if (!list.isArray()) {
    return steps;
  }
  steps.reserve(list.size());
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    const Json::Value& stored = list[i];
    LightEffectStep step;
    step.LEDREGMode = JsonByte(stored, "LEDREGMode");
    step.LEDDirection = JsonByte(stored, "LEDDirection");
    step.LEDBrightness = JsonByte(stored, "LEDBrightness");
    step.LEDSpeed = JsonByte(stored, "LEDSpeed");
    step.LEDMultiColor = JsonByte(stored, "LEDMultiColor");
    step.red = JsonByte(stored, "red");
    step.green = JsonByte(stored, "green");
    step.blue = JsonByte(stored, "blue");
    step.Time = JsonInt(stored, "Time");
    step.Cyle = JsonInt(stored, "Cyle");
    steps.push_back(step);
  }
  return steps;
}

std::vector<KeyListEntry> CBasicProfiledata::GetKeyList() const { return ReadKeyList(m_Entry); }

void CBasicProfiledata::SetKeyList(const std::vector<KeyListEntry>& keys) {
  WriteKeyList(m_Entry, keys);
}

std::vector<KeyListEntry> CBasicProfiledata::GetOtherKeyList() const {
  return ReadKeyList(m_OtherEntry);
}

void CBasicProfiledata::SetOtherKeyList(const std::vector<KeyListEntry>& keys) {
  WriteKeyList(m_OtherEntry, keys);
}
