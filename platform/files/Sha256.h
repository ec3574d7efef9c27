#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// SHA-256 over bytes given piece by piece; the digest as 64 lower-case hex digits.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Add(std::string_view bytes);
  std::string HexDigest() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The SHA-256 of everything an open file holds, read from its start with
// pread (the descriptor's offset is left alone). None, traced, on a read error.
std::optional<std::string> Sha256OfDescriptor(int fd);

// True for exactly 64 hex digits (either case).
bool IsSha256Text(std::string_view text);

}  // namespace platform
