#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dui/CDuiString.h"

// A device's profile list file, ProfileList.ini (a JSON document in spite of
// its name), and the profile files <folder><profileUUID>.Json it names:
//   {"profilelist": [{"profilename", "profileUUID", "profileislink": 0,
//     "profilelinkmame": ""}, ...], "profileselect": index, "profilename": text}
// No file operation ever uses an identifier that could leave the folder.
class ProfileListFile {
 public:
  static constexpr const char* kFileName = "ProfileList.ini";
  static constexpr const char* kProfileExtension = ".Json";
  // The program's own operations never let a list grow beyond this.
  static constexpr int MaxProfiles = 50;

  // folder ends in a separator; templatePath is the kind's default profile.
  ProfileListFile(DuiLib::CDuiString folder, DuiLib::CDuiString templatePath);

  DuiLib::CDuiString ListPath() const;
  DuiLib::CDuiString ProfilePath(std::string_view id) const;

  // The list for a start: the file as found, with every entry an object
  // holding a usable identifier and "profileselect" inside the list. A list
  // that cannot be used is kept as ProfileList.ini.bad and rebuilt from the
  // folder's profile files; with none, a fresh list of one profile named
  // after the language is made. What was repaired is written at once, and
  // profile files for new entries only after the list. *stored (when given)
  // tells whether the file holds the list returned; when it does not (the
  // list could not be written, or a damaged one not kept aside) no profile
  // file was made for it.
  Json::Value LoadForStart(int languageIndex, bool* stored = nullptr) const;

  // The list re-read before a change, when its "profilelist" is an array of
  // expectedCount entries (the caller's view of it); otherwise empty, with a
  // trace line, and the caller changes nothing.
  std::optional<Json::Value> ReadForChange(int expectedCount) const;
  // 0 on success; otherwise nonzero, with a trace line.
  int Write(const Json::Value& list) const;

  // A new entry with the four keys and a fresh identifier whose profile file
  // does not exist yet.
  Json::Value MakeEntry(const DuiLib::CDuiString& name) const;
  // The entry's identifier when it is safe to name a file with.
  static std::optional<std::string> SafeId(const Json::Value& entry);
  static DuiLib::CDuiString EntryName(const Json::Value& entry);

  // The profile file, or a null value (missing, not JSON, unsafe id).
  Json::Value ReadProfile(std::string_view id) const;
  // Writes document (a new object when it is none) with "profilename" and
  // "profileUUID" set as the profile file of id; 0 on success.
  int WriteProfile(Json::Value document, const DuiLib::CDuiString& name,
                   std::string_view id) const;
  // The template with the name and id set, as the profile file of id.
  int WriteProfileFromTemplate(const DuiLib::CDuiString& name, std::string_view id) const;
  // Sets the file's "profilename"; a file that held something unreadable is
  // kept as .bad first, a missing one is created holding only the name.
  // Nothing is written when the name is already stored.
  int SetProfileName(std::string_view id, const DuiLib::CDuiString& name) const;
  // Removes the profile file; false (traced) when it could not be removed.
  bool RemoveProfile(std::string_view id) const;

  // Makes entry an object with a usable identifier, giving it a new one and
  // a profile file from the template when needed; true when it changed. With
  // deferred, the profile files to make are added there instead of written.
  bool RepairEntry(Json::Value& entry,
                   std::vector<std::pair<DuiLib::CDuiString, std::string>>* deferred =
                       nullptr) const;

 private:
  Json::Value RebuildFromProfiles() const;

  DuiLib::CDuiString folder_;
  DuiLib::CDuiString templatePath_;
};
