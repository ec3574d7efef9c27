// The JSON reader on arbitrary bytes, in its three forms (plain, reporting the
// line, skipping a replaced item). A document it accepts must come back from
// our own writer as UTF-8 text it reads again to the same value, its text made
// UTF-8: whatever the program stores must load at the next start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "storage/JsonReader.h"
#include "platform/json/JsonStyledWriter.h"
#include "platform/json/JsonUtf8.h"
#include "platform/text/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t line = 0;
  const std::optional<Json::Value> parsed = ParseJsonTextReporting(text, nullptr, &line);
  const JsonSkip skip{"Device", 0};
  const std::optional<Json::Value> skipped = ParseJsonTextSkipping(text, skip);
  if (parsed.has_value() != ParseJsonText(text).has_value()) std::abort();
  // Skipping only checks the skipped item: it never accepts less.
  if (parsed && !skipped) std::abort();
  if (!parsed) {
    if (line == 0) std::abort();  // a failure always names its line
    return 0;
  }
  const std::string written = WriteStyledJson(*parsed);
  if (!platform::IsValidUtf8(written)) std::abort();
  const std::optional<Json::Value> again = ParseJsonText(written);
  if (!again || !(*again == WithUtf8Text(*parsed))) std::abort();
  return 0;
}
