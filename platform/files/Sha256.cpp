#include "platform/files/Sha256.h"

#include <errno.h>
#include <string.h>
#include <unistd.h>

#include <QCryptographicHash>

#include "platform/trace/DebugOutput.h"

namespace platform {

struct Sha256::State {
  QCryptographicHash hash{QCryptographicHash::Sha256};
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

void Sha256::Add(std::string_view bytes) {
  state_->hash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string Sha256::HexDigest() const { return state_->hash.result().toHex().toStdString(); }

std::optional<std::string> Sha256OfDescriptor(int fd) {
  Sha256 hash;
  char block[65536];
  off_t offset = 0;
  while (true) {
    const ssize_t got = ::pread(fd, block, sizeof block, offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      DebugOutput(std::string("sha256: read failed: ") + strerror(errno) + "\n");
      return std::nullopt;
    }
    if (got == 0) break;
    hash.Add(std::string_view(block, static_cast<size_t>(got)));
    offset += got;
  }
  return hash.HexDigest();
}

bool IsSha256Text(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

}  // namespace platform
