#include "storage/ProfileListFile.h"

#include <errno.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/json/JsonUtf8.h"
#include "platform/trace/DebugOutput.h"
#include "storage/DefaultProfileNames.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/JsonReader.h"
#include "storage/ProfileFileSafety.h"
#include "storage/TextConversions.h"

using DuiLib::CDuiString;

namespace {

Json::Value EntryWith(const CDuiString& name, const std::string& id) {
  Json::Value entry(Json::objectValue);
  entry["profilename"] = WideToUtf8(name);
  entry["profileUUID"] = id;
  entry["profileislink"] = 0;
  entry["profilelinkmame"] = "";
  return entry;
}

// What a list file holds: nothing (missing or empty), a usable object, or
// something else that must be kept before it is replaced.
StoredDocument ReadListDocument(const CDuiString& path) {
  StoredDocument document = ReadStoredDocument(path);
  if (document.state != StoredDocument::State::Parsed) return document;
  const Json::Value& items = JsonMember(document.root, "profilelist");
  if (!items.isNull() && !items.isArray()) {
    document.state = StoredDocument::State::Damaged;
    document.reason = "\"profilelist\" is not an array";
    document.root = Json::Value();
  }
  return document;
}

}  // namespace

ProfileListFile::ProfileListFile(CDuiString folder, CDuiString templatePath)
    : folder_(std::move(folder)), templatePath_(std::move(templatePath)) {}

CDuiString ProfileListFile::ListPath() const { return folder_ + kFileName; }

CDuiString ProfileListFile::ProfilePath(std::string_view id) const {
  return folder_ + CDuiString(id) + kProfileExtension;
}

Json::Value ProfileListFile::LoadForStart(int languageIndex, bool* stored) const {
  StoredDocument document = ReadListDocument(ListPath());
  Json::Value& list = document.root;
  bool writable = true;
  if (document.Damaged()) {
    writable = KeepBadCopy(ListPath(), document.reason);
    list = Json::Value(Json::objectValue);
  }
  // Text that is not UTF-8 is used as the file will hold it, so the list in
  // memory names the same profiles as the list written.
  bool changed = false;
  if (document.notUtf8 && !document.Damaged()) {
    list = WithUtf8Text(list);
    changed = true;
  }
  // Profile files made for new entries are written only once the list that
  // names them is, so no profile file exists that no list names.
  std::vector<std::pair<CDuiString, std::string>> fromTemplate;
  const Json::Value& found = JsonMember(list, "profilelist");
  if (!found.isArray() || found.empty()) {
    Json::Value items = RebuildFromProfiles();
    if (items.empty()) {
      // A list that was there but named no profile is a repair; a first start is not.
      if (document.state == StoredDocument::State::Parsed) {
        DebugOutput("profile list " + ListPath().str() + " names no profile (" +
                    (found.isNull() ? "no \"profilelist\"" : "\"profilelist\" is empty") +
                    "): a first profile is made from the template\n");
      }
      Json::Value entry = MakeEntry(MakeDefaultProfileName(languageIndex, 1));
      fromTemplate.emplace_back(EntryName(entry), JsonString(entry, "profileUUID"));
      items.append(std::move(entry));
    } else {
      DebugOutput("profile list " + ListPath().str() + " rebuilt from " +
                  std::to_string(items.size()) + " profile files\n");
    }
    WritableMember(list, "profilelist") = std::move(items);
    WritableMember(list, "profileselect") = 0;
    changed = true;
  }
  Json::Value& items = list["profilelist"];
  for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
    changed |= RepairEntry(items[i], &fromTemplate);
  }
  const Json::Value& select = JsonMember(list, "profileselect");
  const int64_t selected = JsonInt64(select);
  // isInt64: a number beyond its range reads as 0 and would pass for the first.
  if (!select.isIntegral() || !select.isInt64() || selected < 0 ||
      selected >= static_cast<int64_t>(items.size())) {
    DebugOutput("profile list " + ListPath().str() +
                ": \"profileselect\" outside the list; the first profile is selected\n");
    list["profileselect"] = 0;
    changed = true;
  }
  bool onDisk = !changed;
  // The original of text made UTF-8 is kept first.
  if (changed && !document.Damaged()) writable = KeepBeforeRewrite(ListPath(), document);
  if (changed && writable && Write(list) == 0) {
    onDisk = true;
    for (const auto& [name, id] : fromTemplate) WriteProfileFromTemplate(name, id);
  } else if (changed) {
    DebugOutput("profile list " + ListPath().str() +
                " is not stored: its profiles live in memory and no profile file is made\n");
  }
  if (stored != nullptr) *stored = onDisk;
  return list;
}

std::optional<Json::Value> ProfileListFile::ReadForChange(int expectedCount) const {
  Json::Value list = JsonFileHelper::ReadJsonFile(ListPath());
  const Json::Value& items = JsonMember(list, "profilelist");
  if (!list.isObject() || !items.isArray() || static_cast<int>(items.size()) != expectedCount) {
    DebugOutput("profile list " + ListPath().str() + " is missing or no longer matches the " +
                std::to_string(expectedCount) + " profiles shown; nothing changed\n");
    return std::nullopt;
  }
  return list;
}

int ProfileListFile::Write(const Json::Value& list) const {
  const int result = JsonFileHelper::WriteStyledJsonFile(list, ListPath());
  if (result != 0) {
    DebugOutput("profile list " + ListPath().str() + " could not be written (" +
                std::to_string(result) + ")\n");
  }
  return result;
}

Json::Value ProfileListFile::MakeEntry(const CDuiString& name) const {
  return EntryWith(name, JsonFileHelper::MakeFreeTimeStamp(folder_, kProfileExtension));
}

std::optional<std::string> ProfileListFile::SafeId(const Json::Value& entry) {
  std::string id = JsonString(entry, "profileUUID");
  if (!IsSafeFileName(id)) return std::nullopt;
  return id;
}

CDuiString ProfileListFile::EntryName(const Json::Value& entry) {
  return Utf8ToDuiString(JsonString(entry, "profilename"));
}

Json::Value ProfileListFile::ReadProfile(std::string_view id) const {
  if (!IsSafeFileName(id)) return Json::Value();
  return JsonFileHelper::ReadJsonFile(ProfilePath(id));
}

int ProfileListFile::WriteProfile(Json::Value document, const CDuiString& name,
                                  std::string_view id) const {
  if (!IsSafeFileName(id)) {
    DebugOutput("profile file not written: unusable id \"" + std::string(id) + "\"\n");
    return EINVAL;
  }
  const CDuiString path = ProfilePath(id);
  if (!document.isObject()) {
    // The template or the profile copied from could not be read.
    DebugOutput("profile file " + path.str() +
                ": no readable document to start from; it holds only its name and id\n");
    document = Json::Value(Json::objectValue);
  }
  document["profilename"] = WideToUtf8(name);
  document["profileUUID"] = std::string(id);
  const int result = JsonFileHelper::WriteStyledJsonFile(document, path);
  if (result != 0) {
    DebugOutput("profile file " + path.str() + " could not be written (" +
                std::to_string(result) + ")\n");
  }
  return result;
}

int ProfileListFile::WriteProfileFromTemplate(const CDuiString& name, std::string_view id) const {
  return WriteProfile(JsonFileHelper::ReadJsonFile(templatePath_), name, id);
}

int ProfileListFile::SetProfileName(std::string_view id, const CDuiString& name) const {
  if (!IsSafeFileName(id)) {
    DebugOutput("profile file not renamed: unusable id \"" + std::string(id) + "\"\n");
    return EINVAL;
  }
  const CDuiString path = ProfilePath(id);
  const std::string utf8 = WideToUtf8(name);
  // Most starts find the name stored already: check it without building the
  // device entry, the bulk of the file.
  const JsonSkip skip{"Device", 0};
  StoredDocument document = ReadStoredDocument(path, &skip);
  if (document.state == StoredDocument::State::Parsed) {
    const Json::Value& stored = JsonMember(document.root, "profilename");
    if (stored.isString() && stored.asString() == utf8) return 0;
    document = ReadStoredDocument(path);
  }
  if (!KeepBeforeRewrite(path, document)) return EACCES;
  if (document.Damaged()) document.root = Json::Value();
  if (!document.root.isObject()) document.root = Json::Value(Json::objectValue);
  document.root["profilename"] = utf8;
  const int result = JsonFileHelper::WriteStyledJsonFile(document.root, path);
  if (result != 0) {
    DebugOutput("profile file " + path.str() + " could not be written (" +
                std::to_string(result) + ")\n");
  }
  return result;
}

bool ProfileListFile::RemoveProfile(std::string_view id) const {
  if (!IsSafeFileName(id)) {
    DebugOutput("profile file not removed: unusable id \"" + std::string(id) + "\"\n");
    return false;
  }
  std::error_code error;
  if (!std::filesystem::remove(ProfilePath(id).str(), error) || error) {
    DebugOutput("profile file " + ProfilePath(id).str() + " could not be removed: " +
                (error ? error.message() : std::string("missing")) + "\n");
    return false;
  }
  return true;
}

bool ProfileListFile::RepairEntry(
    Json::Value& entry, std::vector<std::pair<CDuiString, std::string>>* deferred) const {
  const bool remade = !entry.isObject();
  if (remade) {
    DebugOutput("profile list " + ListPath().str() +
                ": an entry of \"profilelist\" is no object\n");
    entry = EntryWith(CDuiString(), std::string());
  }
  if (SafeId(entry)) return remade;
  const std::string bad = JsonString(entry, "profileUUID");
  const std::string id = JsonFileHelper::MakeFreeTimeStamp(folder_, kProfileExtension);
  if (id.empty()) return remade;  // the folder cannot be used: nothing to write it in
  DebugOutput("profile list " + ListPath().str() + ": unusable \"profileUUID\" \"" + bad +
              "\" replaced by " + id + " with a profile from the template\n");
  entry["profileUUID"] = id;
  if (deferred != nullptr) {
    deferred->emplace_back(EntryName(entry), id);
  } else {
    WriteProfileFromTemplate(EntryName(entry), id);
  }
  return true;
}

Json::Value ProfileListFile::RebuildFromProfiles() const {
  std::vector<std::pair<std::string, std::string>> found;  // id, name
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder_.str(), error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& path = it->path();
    std::error_code typeError;
    if (path.extension() != kProfileExtension || !it->is_regular_file(typeError)) continue;
    const std::string stem = path.stem().string();
    if (!IsSafeFileName(stem)) continue;
    const Json::Value document = ReadProfile(stem);
    if (JsonString(document, "profileUUID") != stem) continue;
    found.emplace_back(stem, JsonString(document, "profilename"));
  }
  std::sort(found.begin(), found.end());
  Json::Value items(Json::arrayValue);
  for (const auto& [id, name] : found) items.append(EntryWith(Utf8ToDuiString(name), id));
  return items;
}
