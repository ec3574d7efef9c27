#include "platform/ini/IniFile.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileRead.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

constexpr size_t kMaxIniFileSize = 1024 * 1024;

struct Line {
  std::string text;  // without its line end
  std::string end;   // "\n", "\r\n" or empty for a last line without one
};

std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < content.size()) {
    const size_t newline = content.find('\n', start);
    if (newline == std::string::npos) {
      lines.push_back({content.substr(start), ""});
      break;
    }
    const bool crlf = newline > start && content[newline - 1] == '\r';
    lines.push_back({content.substr(start, newline - start - (crlf ? 1 : 0)), crlf ? "\r\n" : "\n"});
    start = newline + 1;
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t";
  const size_t first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The name of a "[section]" line, or nothing. A byte-order mark before the
// first section is skipped.
std::optional<std::string_view> SectionName(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  text = Trim(text);
  if (text.size() < 2 || text.front() != '[') return std::nullopt;
  const size_t close = text.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(text.substr(1, close - 1));
}

bool IsKeyLine(std::string_view text, std::string_view key) {
  const size_t equals = text.find('=');
  return equals != std::string_view::npos && SameIgnoringAsciiCase(Trim(text.substr(0, equals)), key);
}

}  // namespace

bool WriteIniString(const std::string& path, std::string_view section, std::string_view key,
                    std::string_view value) {
  if (path.empty()) return false;
  FileReadResult read = ReadWholeFile(path, kMaxIniFileSize);
  if (!read.Read() && !(read.Missing() && read.error == ENOENT)) {
    // Rewriting what could not be read would lose the user's other entries.
    DebugOutput("ini: " + path + " not written, it cannot be read: " +
                DescribeReadFailure(read, kMaxIniFileSize) + "\n");
    return false;
  }
  const std::string& content = read.bytes;

  std::vector<Line> lines = SplitLines(content);
  const std::string lineEnd = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";
  const std::string entry = std::string(key) + "=" + std::string(value);

  // The section's first line and the line after its last non-blank line.
  std::optional<size_t> header;
  size_t insertAt = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (const auto name = SectionName(lines[i].text)) {
      if (header) break;
      if (SameIgnoringAsciiCase(*name, section)) {
        header = i;
        insertAt = i + 1;
      }
      continue;
    }
    if (!header) continue;
    if (IsKeyLine(lines[i].text, key)) {
      lines[i].text = entry;
      insertAt = std::string::npos;
      break;
    }
    if (!Trim(lines[i].text).empty()) insertAt = i + 1;
  }

  if (insertAt != std::string::npos) {
    if (!lines.empty() && lines.back().end.empty()) lines.back().end = lineEnd;
    if (header) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), Line{entry, lineEnd});
    } else {
      lines.push_back({"[" + std::string(section) + "]", lineEnd});
      lines.push_back({entry, lineEnd});
    }
  }

  std::string out;
  for (const Line& line : lines) out += line.text + line.end;
  return WriteFileAtomically(path, out) == 0;
}

}  // namespace platform
