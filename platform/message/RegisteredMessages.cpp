#include "platform/message/RegisteredMessages.h"

#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/message/WindowMessages.h"

namespace {

std::string FoldAsciiCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// Function-local so that registrations made by static initialisers of other
// files find it constructed, whatever the order of initialisation.
struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, UINT> idsByFoldedName;
  std::vector<std::string> namesByIndex;  // index = id - kFirstRegisteredMessage
  std::set<UINT> admitted;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

UINT RegisterWindowMessageW(std::string_view name) {
  if (name.empty()) return 0;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::string folded = FoldAsciiCase(name);
  auto found = registry.idsByFoldedName.find(folded);
  if (found != registry.idsByFoldedName.end()) return found->second;
  const size_t capacity = kLastRegisteredMessage - kFirstRegisteredMessage + 1;
  if (registry.namesByIndex.size() >= capacity) return 0;
  const UINT id = kFirstRegisteredMessage + static_cast<UINT>(registry.namesByIndex.size());
  registry.namesByIndex.emplace_back(name);
  registry.idsByFoldedName.emplace(std::move(folded), id);
  return id;
}

BOOL ChangeWindowMessageFilter(UINT msg, DWORD action) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  switch (action) {
    case MSGFLT_ADD:
      registry.admitted.insert(msg);
      return 1;
    case MSGFLT_REMOVE:
      registry.admitted.erase(msg);
      return 1;
    default:
      return 0;
  }
}

namespace platform {

std::optional<std::string> RegisteredMessageName(UINT msg) {
  if (msg < kFirstRegisteredMessage || msg > kLastRegisteredMessage) return std::nullopt;
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const size_t index = msg - kFirstRegisteredMessage;
  if (index >= registry.namesByIndex.size()) return std::nullopt;
  return registry.namesByIndex[index];
}

bool IsMessageAdmitted(UINT msg) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.admitted.count(msg) != 0;
}

}  // namespace platform
