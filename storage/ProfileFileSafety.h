#pragma once

#include <json/value.h>

#include <string>
#include <string_view>

#include "dui/CDuiString.h"
#include "storage/JsonReader.h"

// Guards shared by everything that names or rewrites the user's profile files.

// True for a name that stays inside its folder: not empty, no '/', '\' or
// zero byte, and no "..".
bool IsSafeFileName(std::string_view name);

// A JSON document read from a file the program rewrites: missing (no file,
// or an empty one: nothing to lose), parsed, or damaged (there but unreadable,
// too large or not a JSON object), with the reason in words.
struct StoredDocument {
  enum class State { Missing, Parsed, Damaged };
  State state = State::Missing;
  Json::Value root;    // the parsed object, else null
  std::string reason;  // "permission denied", "larger than 16 MiB", "not JSON at line 3"
  // Parsed, but a key or a string holds bytes that are not UTF-8: a rewrite
  // writes them as U+FFFD, so the original is kept before it (KeepBeforeRewrite).
  bool notUtf8 = false;

  bool Damaged() const { return state == State::Damaged; }
};
// skip: an item the caller replaces anyway, read as null.
StoredDocument ReadStoredDocument(const DuiLib::CDuiString& path, const JsonSkip* skip = nullptr);

// How many time-stamped copies of one file are kept; older ones are removed.
inline constexpr int kMaxBadCopies = 10;

// Keeps a file that held something unusable before it is rewritten, so the
// user's only copy is not lost: copied to <path>.<time stamp>.bad or, when it
// cannot be copied, renamed to that name. True when either worked and path
// may be written; false when the file could not be kept (then nothing may
// replace it). Trace lines give the reason and the outcome.
bool KeepBadCopy(const DuiLib::CDuiString& path, std::string_view reason);
// The reason a file holding text that is not UTF-8 is kept before a rewrite.
inline constexpr std::string_view kNotUtf8Reason = "text that is not UTF-8";

// Before a document read from path is written back: a damaged file, or one
// whose text a rewrite would change, is kept (KeepBadCopy). True when path may
// be written.
bool KeepBeforeRewrite(const DuiLib::CDuiString& path, const StoredDocument& document);
