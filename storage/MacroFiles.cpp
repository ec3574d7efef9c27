#include "storage/MacroFiles.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileRead.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/ProfileFileSafety.h"
#include "storage/TextConversions.h"

using DuiLib::CDuiString;

namespace {

void Trace(const std::string& text) { DebugOutput(std::string_view(text + "\n")); }

// "Delay" as decimal text: text as it stands, a number as its integral part.
std::string DelayText(const Json::Value& delay) {
  switch (delay.type()) {
    case Json::stringValue:
      return JsonString(delay);
    case Json::intValue:
      return std::to_string(delay.asInt64());
    case Json::uintValue:
      return std::to_string(delay.asUInt64());
    case Json::realValue: {
      const double number = delay.asDouble();
      if (!std::isfinite(number)) return {};
      char text[400];
      std::snprintf(text, sizeof text, "%.0f", std::trunc(number));
      return text;
    }
    default:
      return {};
  }
}

CDuiString IndexPath(const CDuiString& folder) { return folder + kMacroIndexName; }

// The text as valid UTF-8 (invalid bytes become U+FFFD).
std::string ValidText(const std::string& bytes) { return Utf8ToDuiString(bytes).str(); }

// The index's entries as the list would show them.
std::vector<MacroIndexEntry> EntriesOf(const Json::Value& root) {
  std::vector<MacroIndexEntry> entries;
  const Json::Value& items = JsonMember(root, "MacroInfo");
  if (!items.isArray()) return entries;
  entries.reserve(items.size());
  for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
    const Json::Value& item = JsonItem(items, i);
    entries.push_back({Utf8ToDuiString(JsonString(item, "MacroName")),
                       Utf8ToDuiString(JsonString(item, "Guid"))});
  }
  return entries;
}

// True when the stored entries carry exactly the rows' Guids, byte for byte.
bool MatchesRows(const Json::Value& root, const std::vector<MacroIndexEntry>& rows) {
  const Json::Value& items = JsonMember(root, "MacroInfo");
  if (!items.isArray() || items.size() != rows.size()) return false;
  for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
    const Json::Value& guid = JsonMember(JsonItem(items, i), "Guid");
    if (!guid.isString() || guid.asString() != rows[i].guid.str()) return false;
  }
  return true;
}

Json::Value EntryFor(const MacroIndexEntry& row) {
  Json::Value entry(Json::objectValue);
  entry["MacroName"] = row.name.str();
  entry["Guid"] = row.guid.str();
  return entry;
}

}  // namespace

uint16_t ReadMacroDelayText(std::string_view text, bool* clamped) {
  const uint32_t value = static_cast<uint32_t>(ReadDecimal(text));
  if (clamped != nullptr) *clamped = value > kMaxMacroDelay;
  return value >= kMaxMacroDelay ? kMaxMacroDelay : static_cast<uint16_t>(value);
}

uint16_t ReadMacroDelay(const Json::Value& delay, bool* clamped) {
  return ReadMacroDelayText(DelayText(delay), clamped);
}

int ReadMacroDelayValue(const Json::Value& delay) { return ReadDecimal(DelayText(delay)); }

std::vector<MacroIndexEntry> ReadMacroIndex(const CDuiString& folder) {
  if (folder.IsEmpty()) return {};
  return ReadMacroIndexFile(IndexPath(folder));
}

std::vector<MacroIndexEntry> ReadMacroIndexFile(const CDuiString& path) {
  const StoredDocument stored = ReadStoredDocument(path);
  if (stored.Damaged()) Trace(path.str() + " is " + stored.reason + ": read as no macros");
  return EntriesOf(stored.root);
}

int ReadMacroCount(const CDuiString& folder) {
  if (folder.IsEmpty()) return 0;
  const Json::Value index = JsonFileHelper::ReadJsonFile(IndexPath(folder));
  const Json::Value& items = JsonMember(index, "MacroInfo");
  return items.isArray() ? static_cast<int>(items.size()) : 0;
}

bool EditMacroIndex(const CDuiString& folder, const std::vector<MacroIndexEntry>& rows,
                    const std::function<void(Json::Value& macroInfo)>& change) {
  const CDuiString path = IndexPath(folder);
  StoredDocument stored = ReadStoredDocument(path);
  if (!KeepBeforeRewrite(path, stored)) {
    Trace(path.str() + ": the index could not be kept; the macro list change is not written");
    return false;
  }
  if (stored.Damaged()) stored.root = Json::Value(Json::objectValue);
  Json::Value root = stored.root.isObject() ? stored.root : Json::Value(Json::objectValue);
  if (!MatchesRows(root, rows)) {
    if (stored.state == StoredDocument::State::Parsed) {
      Trace(path.str() + " does not list the macro list's " + std::to_string(rows.size()) +
            " macros in order: rebuilt from the list");
    }
    Json::Value items(Json::arrayValue);
    for (const MacroIndexEntry& row : rows) items.append(EntryFor(row));
    root["MacroInfo"] = items;
  } else {
    // Names written back as valid UTF-8.
    Json::Value& items = root["MacroInfo"];
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
      Json::Value& name = items[i]["MacroName"];
      name = name.isString() ? ValidText(name.asString()) : rows[i].name.str();
    }
  }
  change(root["MacroInfo"]);
  const int error = JsonFileHelper::WriteStyledJsonFile(root, path);
  if (error != 0) {
    Trace(path.str() + ": writing the macro index failed: " + strerror(error));
    return false;
  }
  return true;
}

bool IsUsableMacroGuid(std::string_view guid) { return IsSafeFileName(guid); }

std::optional<CDuiString> MacroFilePath(const CDuiString& folder, std::string_view guid) {
  if (guid.empty()) return std::nullopt;
  if (!IsUsableMacroGuid(guid)) {
    Trace("macro Guid \"" + std::string(guid) + "\" is not a file name in " + folder.str() +
          ": not used as a path");
    return std::nullopt;
  }
  return folder + CDuiString(std::string(guid)) + kMacroFileExtension;
}

std::string NewMacroGuid(const CDuiString& folder, const std::vector<MacroIndexEntry>& taken) {
  for (int tries = 0; tries < JsonFileHelper::kMaxFreeNameTries; ++tries) {
    std::string guid = JsonFileHelper::MakeFreeTimeStamp(folder, kMacroFileExtension);
    if (guid.empty()) return guid;
    bool used = false;
    for (const MacroIndexEntry& entry : taken) used = used || entry.guid.str() == guid;
    if (!used) return guid;
  }
  Trace("no free macro Guid in " + folder.str());
  return std::string();
}

std::vector<Json::Value> ReadMacroEvents(const CDuiString& path) {
  std::vector<Json::Value> events;
  const Json::Value document = JsonFileHelper::ReadJsonFile(path);
  const Json::Value& list = JsonMember(document, "Events");
  if (!list.isArray()) {
    if (!list.isNull()) Trace(path.str() + ": \"Events\" is no array: no actions");
    return events;
  }
  events.reserve(list.size());
  int skipped = 0;
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    const Json::Value& event = JsonItem(list, i);
    if (event.isObject()) {
      events.push_back(event);
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) {
    Trace(path.str() + ": " + std::to_string(skipped) + " \"Events\" items are no objects: skipped");
  }
  return events;
}

int WriteMacroFile(const CDuiString& path, const CDuiString& name, const CDuiString& guid,
                   const std::vector<Json::Value>& events) {
  Json::Value root(Json::objectValue);
  root["MacroName"] = name.str();
  root["Guid"] = guid.str();
  if (!events.empty()) {
    Json::Value& list = root["Events"];
    list = Json::Value(Json::arrayValue);
    for (const Json::Value& event : events) list.append(event);
  }
  root["Version"] = kMacroFileVersion;
  const int error = JsonFileHelper::WriteStyledJsonFile(root, path);
  if (error != 0) Trace(path.str() + ": writing the macro failed: " + strerror(error));
  return error;
}

bool CopyMacroFile(const CDuiString& source, const CDuiString& destination) {
  platform::FileReadResult read =
      platform::ReadWholeFile(source.str(), JsonFileHelper::kMaxFileSize);
  if (!read.Read() && !read.Missing()) {
    Trace(source.str() + " is " +
          platform::DescribeReadFailure(read, JsonFileHelper::kMaxFileSize) + ": " +
          destination.str() + " not written");
    return false;
  }
  const int error = platform::WriteFileAtomically(destination.str(), read.bytes);
  if (error != 0) {
    Trace(destination.str() + ": copying " + source.str() + " failed: " + strerror(error));
    return false;
  }
  return true;
}
