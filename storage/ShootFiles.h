#pragma once

#include <json/value.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "dui/CDuiString.h"

// The mouse's recoil files ShootData_<n>.Shoot, one per gun: a JSON object
// whose "Events" array holds six macro events per bullet (press, release,
// horizontal move, vertical move and the two move ends). Other members and
// elements are kept by every write.

inline constexpr int kShootGunCount = 4;
inline constexpr int kShootBulletCount = 30;
inline constexpr int kShootEventsPerBullet = 6;
// Copies of a file from outside (reset, import) read it whole up to this
// size; exports take any gun file the program reads.
inline constexpr size_t kShootFileLimit = 1024 * 1024;

// One bullet as the editor shows it. Directions: "down" in the file means
// left (X) and up (Y).
struct ShootBullet {
  bool xLeft = false;
  int x = 0;
  bool yUp = false;
  int y = 0;
  int delay = 0;
  bool operator==(const ShootBullet&) const = default;
};

// "ShootData_<gun>.Shoot" in folder (which ends with a separator).
DuiLib::CDuiString ShootFilePath(const DuiLib::CDuiString& folder, int gun);

// Whether the editor can use a parsed document: an object whose "Events" is
// absent or an array.
bool IsShootDocument(const Json::Value& document);

// The gun file for a download to the mouse: its document, an empty object
// when there is no file, or nothing (with the reason) when it is there but
// cannot be used (unreadable, too large, not JSON, not a recoil document).
std::optional<Json::Value> ReadShootDocumentForDownload(const DuiLib::CDuiString& path,
                                                        std::string* reason);

// Bullet b of a document, read as the mouse reads it: "Action" exactly "down",
// "Button" an integer, "Delay" an integer or decimal text (signed, shown as
// stored). Anything missing or unreadable reads 0 and "up".
ShootBullet ReadShootBullet(const Json::Value& document, int bullet);

// Sets bullet b's six events; a document that is not usable becomes an empty
// object first, and a short "Events" grows with nulls.
void PutShootBullet(Json::Value& document, int bullet, const ShootBullet& values);

// Reads the gun file, puts the bullet and writes it back styled. A file there
// but unusable (unreadable, not JSON, not an object, "Events" not an array) is
// kept aside first; when that fails nothing is written. True when written.
bool SaveShootBullet(const DuiLib::CDuiString& path, int bullet, const ShootBullet& values);

// Copies a file byte for byte: the source read whole (kShootFileLimit), written
// beside the destination and renamed over it. With onlyShootDocuments the
// source must be a document IsShootDocument accepts. A source that is missing,
// unreadable, too large or refused leaves the destination as it was; a copy
// onto the same file changes nothing. True when the destination was written.
bool CopyShootFile(const DuiLib::CDuiString& source, const DuiLib::CDuiString& destination,
                   bool onlyShootDocuments);
