#include "storage/ShootFiles.h"

#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include <string>

#include "platform/files/AtomicFile.h"
#include "platform/files/FileRead.h"
#include "platform/trace/DebugOutput.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "storage/JsonReader.h"
#include "storage/MacroFiles.h"
#include "storage/ProfileFileSafety.h"

using DuiLib::CDuiString;

namespace {

void Trace(const std::string& text) { DebugOutput(std::string_view(text + "\n")); }

constexpr const char* kDown = "down";
constexpr const char* kUp = "up";
constexpr int kLeftButton = 1;
constexpr int kButtonType = 1;
constexpr int kMoveXType = 4;
constexpr int kMoveYType = 5;
constexpr int kPressDelay = 10;
constexpr int kMoveXDelay = 5;

struct Event {
  const char* action;
  int button;
  int delay;
  int type;
};

bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool ValidBullet(int bullet) { return bullet >= 0 && bullet < kShootBulletCount; }

}  // namespace

CDuiString ShootFilePath(const CDuiString& folder, int gun) {
  return folder + CDuiString("ShootData_" + std::to_string(gun) + ".Shoot");
}

bool IsShootDocument(const Json::Value& document) {
  if (!document.isObject()) return false;
  const Json::Value& events = JsonMember(document, "Events");
  return events.isNull() || events.isArray();
}

std::optional<Json::Value> ReadShootDocumentForDownload(const CDuiString& path,
                                                        std::string* reason) {
  StoredDocument stored = ReadStoredDocument(path);
  if (stored.state == StoredDocument::State::Missing) return Json::Value(Json::objectValue);
  if (stored.Damaged() || !IsShootDocument(stored.root)) {
    *reason = stored.Damaged() ? stored.reason : std::string("\"Events\" is not an array");
    return std::nullopt;
  }
  return std::move(stored.root);
}

ShootBullet ReadShootBullet(const Json::Value& document, int bullet) {
  ShootBullet values;
  if (!ValidBullet(bullet) || !IsShootDocument(document)) return values;
  const Json::Value& events = JsonMember(document, "Events");
  const int first = bullet * kShootEventsPerBullet;
  const Json::Value& moveX = JsonItem(events, first + 2);
  const Json::Value& moveY = JsonItem(events, first + 3);
  values.xLeft = JsonString(moveX, "Action") == kDown;
  values.x = JsonInt(JsonMember(moveX, "Button"));
  values.yUp = JsonString(moveY, "Action") == kDown;
  values.y = JsonInt(JsonMember(moveY, "Button"));
  values.delay = ReadMacroDelayValue(JsonMember(moveY, "Delay"));
  return values;
}

void PutShootBullet(Json::Value& document, int bullet, const ShootBullet& values) {
  if (!ValidBullet(bullet)) return;
  if (!IsShootDocument(document)) document = Json::Value(Json::objectValue);
  Json::Value& events = WritableMember(document, "Events");
  if (!events.isArray()) events = Json::Value(Json::arrayValue);
  const char* xAction = values.xLeft ? kDown : kUp;
  const char* yAction = values.yUp ? kDown : kUp;
  const Event table[kShootEventsPerBullet] = {
      {kDown, kLeftButton, kPressDelay, kButtonType},
      {kUp, kLeftButton, 0, kButtonType},
      {xAction, values.x, kMoveXDelay, kMoveXType},
      {yAction, values.y, values.delay, kMoveYType},
      {xAction, 0, 0, kMoveXType},
      {yAction, 0, 0, kMoveYType},
  };
  const auto first = static_cast<Json::ArrayIndex>(bullet * kShootEventsPerBullet);
  for (Json::ArrayIndex i = 0; i < kShootEventsPerBullet; ++i) {
    Json::Value element(Json::objectValue);
    element["Action"] = table[i].action;
    element["Button"] = table[i].button;
    element["Delay"] = table[i].delay;
    element["Type"] = table[i].type;
    WritableItem(events, first + i) = std::move(element);
  }
}

bool SaveShootBullet(const CDuiString& path, int bullet, const ShootBullet& values) {
  if (!ValidBullet(bullet)) {
    Trace(path.str() + ": bullet " + std::to_string(bullet) + " outside 0.." +
          std::to_string(kShootBulletCount - 1) + ", nothing saved");
    return false;
  }
  StoredDocument stored = ReadStoredDocument(path);
  if (!stored.Damaged() && !IsShootDocument(stored.root) && !stored.root.isNull()) {
    stored.state = StoredDocument::State::Damaged;
    stored.reason = "\"Events\" is not an array";
  }
  if (!KeepBeforeRewrite(path, stored)) {
    Trace(path.str() + ": the damaged gun file could not be kept; the bullet is not saved");
    return false;
  }
  if (stored.Damaged()) stored.root = Json::Value(Json::objectValue);
  {
    const JsonRepairContext repairs(path.str());
    PutShootBullet(stored.root, bullet, values);
  }
  const int error = JsonFileHelper::WriteStyledJsonFile(stored.root, path);
  if (error != 0) {
    Trace(path.str() + ": saving bullet " + std::to_string(bullet) + " failed: " + strerror(error));
    return false;
  }
  return true;
}

bool CopyShootFile(const CDuiString& source, const CDuiString& destination,
                   bool onlyShootDocuments) {
  const size_t limit = onlyShootDocuments ? kShootFileLimit : JsonFileHelper::kMaxFileSize;
  const platform::FileReadResult read = platform::ReadWholeFile(source.str(), limit);
  if (!read.Read()) {
    Trace(source.str() + " is " + platform::DescribeReadFailure(read, limit) + ": " +
          destination.str() + " left as it was");
    return false;
  }
  if (onlyShootDocuments) {
    const std::optional<Json::Value> parsed = ParseJsonText(read.bytes);
    if (!parsed || !IsShootDocument(*parsed)) {
      Trace(source.str() + " is no recoil file: " + destination.str() + " left as it was");
      return false;
    }
  }
  if (SameFile(source.str(), destination.str())) return true;
  const int error = platform::WriteFileAtomically(destination.str(), read.bytes);
  if (error != 0) {
    Trace(destination.str() + ": copying " + source.str() + " failed: " + strerror(error));
    return false;
  }
  return true;
}
