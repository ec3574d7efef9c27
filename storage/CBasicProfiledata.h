#pragma once

#include <json/value.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "dui/CDuiString.h"
#include "storage/JsonFileHelper.h"
#include "storage/KeyCodeEntry.h"
#include "storage/ProfileRecords.h"
#include "storage/ShellServices.h"

// One device's entry of its current profile file, held in memory: the device
// asks it for stored settings, changes them through it and saves after each
// change. A profile file is {"profilename", "profileUUID", "Device": [entry]};
// the entry keys shared by every device kind live here (lighting, music
// lighting, light list, key list), the per-kind keys in the subclasses.
// Used on the UI thread only.
class CBasicProfiledata {
 public:
  // The highest device position a profile's "Device" array may use.
  static constexpr int kMaxDeviceIndex = 255;

  CBasicProfiledata();
  virtual ~CBasicProfiledata();

  // What a save returns when the entry has no file to go to: no profile path
  // (no list entry names one), or a damaged file that could not be kept
  // aside. The entry then lives in memory only; that was traced once.
  static constexpr int kNotStored = -1;

  // Saves at most this often per entry; changes in between are folded into
  // the next write.
  static constexpr uint64_t kSaveIntervalMs = 200;
  // Told (NoticeSaveFailed) once per entry and session when a save fails.
  static constexpr const char* kSaveFailedTextId = ::kSaveFailedTextId;

  // With the writer thread (the program turns it on at start-up), saves are
  // handed to ProfileWriter: SaveEntry marks the entry changed and queues a
  // write of the newest content at most once per kSaveIntervalMs, and a
  // failed write is traced, shown once in a message box, and tried again at
  // the next change. Without it (tests of file contents) saves write at once.
  static void UseWriterThread(bool use);

  // The entry to m_UserProfilePath; 0 on success (or queued), kNotStored, or
  // an errno when the file could not be written (with the writer thread: the
  // last write's result); the entry in memory keeps the change.
  virtual int SaveEntry();
  // Writes what is waiting now and waits for it; the result of the last write.
  int FlushSave();
  // The same for every entry alive: before a profile switch or command, a
  // device loss, suspend and shut-down.
  static void FlushAllSaves();
  // Puts the entry at the device's position of the file's "Device", keeping
  // every other member of the file.
  virtual int WriteEntry(const Json::Value& entry, const DuiLib::CDuiString& path);
  virtual int SaveOtherEntry(const DuiLib::CDuiString& path);
  virtual int WriteFile(const Json::Value& document, const DuiLib::CDuiString& path);

  void SetUserProfilePath(const DuiLib::CDuiString& path);  // empty: ignored
  // No file for the entry: loads take the template, saves write nothing.
  void ClearUserProfilePath();
  DuiLib::CDuiString GetUserProfilePath() const { return m_UserProfilePath; }
  void SetDefaultProfilePath(const DuiLib::CDuiString& path);  // empty: ignored
  DuiLib::CDuiString GetDefaultProfilePath() const { return m_DefaultProfilePath; }
  void SetCustomLightListPath(const DuiLib::CDuiString& path) { m_CustomLightListPath = path; }
  DuiLib::CDuiString GetCustomLightListPath() const { return m_CustomLightListPath; }
  void SetDeviceIndex(int index) { m_DeviceIndex = index; }
  int GetDeviceIndex() const { return m_DeviceIndex; }

  // Loads the device's entry of the file at path. A file without one gets
  // the template's entry and is written back; a file that exists but could
  // not be read or used is first kept aside (KeepBadCopy), and when that
  // fails it is left alone and the entry lives in memory. An empty path
  // gives the template's entry and writes nothing.
  // The loaders return the loaded value (valid until the next load).
  const Json::Value& LoadEntry(const DuiLib::CDuiString& path);

  LightInfo GetLightInfo();
  void SetLightInfo(const LightInfo& info);
  AudioLightInfo GetAudioLightInfo() const;
  void SetAudioLightInfo(const AudioLightInfo& info);
  std::vector<LightListEntry> GetLightList() const;

  const Json::Value& LoadCustomLightList(const DuiLib::CDuiString& path);
  // The steps of the current mode's custom effect file, <Guid>.light beside
  // the custom light list; empty when there is none.
  std::vector<LightEffectStep> GetCustomLightEffect() const;

  std::vector<KeyListEntry> GetKeyList() const;
  // Writes "Assignment" of each listed key; "DefaultAssignment" and keys
  // beyond the list stay as they are.
  void SetKeyList(const std::vector<KeyListEntry>& keys);

  // The same for another profile file (the macro editor clears deleted macros
  // from every profile).
  const Json::Value& LoadOtherEntry(const DuiLib::CDuiString& path);
  std::vector<KeyListEntry> GetOtherKeyList() const;
  void SetOtherKeyList(const std::vector<KeyListEntry>& keys);

 protected:
  DuiLib::CDuiString m_UserProfilePath;
  DuiLib::CDuiString m_DefaultProfilePath;
  Json::Value m_Entry;
  Json::Value m_OtherEntry;
  DuiLib::CDuiString m_CustomLightListPath;
  Json::Value m_CustomLightList;
  LightInfo m_CurrentLightInfo;
  JsonFileHelper m_JsonHelper;
  int m_DeviceIndex = 0;

 private:
  struct SaveState;
  static constexpr uintptr_t kSaveTimerId = 1;

  bool DeviceIndexValid() const;
  void SubmitSave();
  void ArmSaveTimer(uint64_t delayMs);
  Json::Value LoadEntryFrom(const DuiLib::CDuiString& path);

  // A damaged profile file that could not be kept aside: never written.
  DuiLib::CDuiString blockedPath_;
  std::shared_ptr<SaveState> saveState_;
  bool saveDirty_ = false;
  bool saveTimerSet_ = false;
  bool submitted_ = false;
  uint64_t lastSubmitMs_ = 0;
  DuiLib::CDuiString submittedPath_;
  // Folder of the custom light list last loaded, where its effect files lie.
  std::string lightListFolder_;
};
