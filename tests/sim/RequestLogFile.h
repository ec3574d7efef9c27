#pragma once

#include <json/value.h>

#include <fstream>
#include <string>
#include <vector>

#include "storage/JsonReader.h"

namespace simtest {

// The rows of a simulator's request log file, one JSON object a line; a line
// that does not parse comes back as null.
inline std::vector<Json::Value> ReadRequestLog(const std::string& path) {
  std::ifstream in(path);
  std::vector<Json::Value> rows;
  for (std::string line; std::getline(in, line);)
    rows.push_back(ParseJsonText(line).value_or(Json::Value()));
  return rows;
}

}  // namespace simtest
