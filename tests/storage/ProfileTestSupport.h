#pragma once

#include <json/value.h>

#include <optional>
#include <string>

#include "storage/JsonReader.h"
#include "tests/support/TempFolder.h"

namespace storagetest {

inline Json::Value Parse(const std::string& text) {
  std::optional<Json::Value> value = ParseJsonText(text);
  return value.value_or(Json::Value());
}

// Writes a profile file holding the given entry and loads it into the data.
template <typename Data>
void LoadEntryText(Data& data, const testsupport::TempFolder& folder, const std::string& entry) {
  folder.WriteFile("p.Json", "{\"Device\": [" + entry + "]}");
  data.SetUserProfilePath(DuiLib::CDuiString(folder.str() + "p.Json"));
  data.LoadEntry(data.GetUserProfilePath());
}

// The device entry of the saved profile file.
template <typename Data>
Json::Value SavedEntry(Data& data, const testsupport::TempFolder& folder) {
  data.SaveEntry();
  return Parse(folder.ReadFile("p.Json"))["Device"][0];
}

}  // namespace storagetest
