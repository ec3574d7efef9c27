#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dui/CDuiString.h"

// The macro files of one device kind's data folder: the index macro.config
// ({"MacroInfo": [{"MacroName", "Guid"}, ...]}, entry i is macro number i) and
// one <Guid>.mac per macro ({"MacroName", "Guid", "Events", "Version"}). Every
// reader and writer of the program goes through here.

inline constexpr int kMacroFileVersion = 64;
inline constexpr int kMaxMacros = 50;
inline constexpr int kMacroActionWarning = 250;
inline constexpr uint16_t kMaxMacroDelay = 65535;
inline constexpr char kMacroIndexName[] = "macro.config";
inline constexpr char kMacroFileExtension[] = ".mac";

// One "MacroInfo" entry as the list shows it (valid UTF-8).
struct MacroIndexEntry {
  DuiLib::CDuiString name;
  DuiLib::CDuiString guid;
};

// The delay of an action, from "Delay" as text or number: a signed decimal
// (leading blanks and a sign, digits up to the first other character, none
// giving 0, too many saturating), taken as unsigned 32 bits and clamped, so a
// negative or too large delay reads 65535 (*clamped then set).
uint16_t ReadMacroDelay(const Json::Value& delay, bool* clamped = nullptr);
uint16_t ReadMacroDelayText(std::string_view text, bool* clamped = nullptr);
// The same reading before the clamp: the delay as stored, signed, saturating
// at the int bounds (what an editor shows).
int ReadMacroDelayValue(const Json::Value& delay);

// The macros of the index in order; a missing, empty, damaged or mistyped
// index reads as none, an entry of the wrong kind as an empty name and Guid.
std::vector<MacroIndexEntry> ReadMacroIndex(const DuiLib::CDuiString& folder);
// The same for an index file of another name (the pad's and headset's list).
std::vector<MacroIndexEntry> ReadMacroIndexFile(const DuiLib::CDuiString& path);
// How many entries the index holds (what key tables number macros against).
int ReadMacroCount(const DuiLib::CDuiString& folder);

// Rewrites the index with one change, made on the stored document. Before the
// change the document is made to match rows (the list as it stands): a
// damaged file is kept aside first (KeepBadCopy); an index that does not hold
// exactly the rows' Guids in order is rebuilt from the rows; both traced.
// False (traced, nothing written) when a damaged index could not be kept or
// the write failed.
bool EditMacroIndex(const DuiLib::CDuiString& folder, const std::vector<MacroIndexEntry>& rows,
                    const std::function<void(Json::Value& macroInfo)>& change);

// A Guid usable as a file name in the folder (IsSafeFileName). The path of a
// macro's file; nothing (traced) for an empty or unsafe Guid.
bool IsUsableMacroGuid(std::string_view guid);
std::optional<DuiLib::CDuiString> MacroFilePath(const DuiLib::CDuiString& folder,
                                                std::string_view guid);
// A new time-stamp Guid that no entry of taken uses and no file in the folder
// has; empty when none can be found (the folder cannot be used).
std::string NewMacroGuid(const DuiLib::CDuiString& folder,
                         const std::vector<MacroIndexEntry>& taken);

// The object elements of a macro file's "Events" in order; other elements are
// skipped (traced). A missing, empty or unreadable file, a root that is no
// object or "Events" that is no array give none.
std::vector<Json::Value> ReadMacroEvents(const DuiLib::CDuiString& path);

// Writes a macro file: name, Guid, the events (none: no "Events" member) and
// "Version" 64. 0, or the errno of the failed write (traced).
int WriteMacroFile(const DuiLib::CDuiString& path, const DuiLib::CDuiString& name,
                   const DuiLib::CDuiString& guid, const std::vector<Json::Value>& events);

// Copies a file byte for byte: the source is read whole, then written to a
// temporary file beside the destination and renamed over it, so a copy onto
// itself or a hard link of the source loses nothing. A missing source gives
// an empty destination; one that exists but cannot be read changes nothing.
// True when the destination was written; failures are traced.
bool CopyMacroFile(const DuiLib::CDuiString& source, const DuiLib::CDuiString& destination);
