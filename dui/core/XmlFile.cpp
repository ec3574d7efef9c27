#include "dui/core/XmlFile.h"

#include <string>

#include "platform/files/FileRead.h"
#include "platform/trace/DebugOutput.h"

namespace {

constexpr size_t kMaxXmlFileSize = 16 * 1024 * 1024;

}  // namespace

bool LoadXmlFile(tinyxml2::XMLDocument& doc, const DuiLib::CDuiString& path) {
  doc.Clear();
  const platform::FileReadResult read = platform::ReadWholeFile(path.str(), kMaxXmlFileSize);
  if (!read.Read()) {
    DebugOutput("skin: cannot read " + path.str() + ": " +
                platform::DescribeReadFailure(read, kMaxXmlFileSize) + "\n");
    return false;
  }
  if (doc.Parse(read.bytes.data(), read.bytes.size()) != tinyxml2::XML_SUCCESS) {
    DebugOutput("skin: cannot read " + path.str() + " (line " + std::to_string(doc.ErrorLineNum()) +
                "): " + (doc.ErrorStr() ? doc.ErrorStr() : "") + "\n");
    return false;
  }
  return true;
}
