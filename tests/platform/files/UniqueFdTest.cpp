#include "platform/files/UniqueFd.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace {

using platform::UniqueFd;

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// The descriptor is closed exactly once: by the last owner, never by one it
// was moved or released from.
TEST(UniqueFdTest, ClosesOnceByItsLastOwner) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  {
    UniqueFd first(fds[0]);
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), fds[0]);
    UniqueFd third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(fds[0]));
  }
  EXPECT_FALSE(IsOpen(fds[0]));

  UniqueFd kept(fds[1]);
  EXPECT_EQ(kept.release(), fds[1]);
  kept.reset();
  EXPECT_TRUE(IsOpen(fds[1]));
  kept.reset(fds[1]);
  kept = UniqueFd();  // assigning closes what was held
  EXPECT_FALSE(IsOpen(fds[1]));
}

// A close whose outcome matters reports it, and the descriptor is let go
// either way (closing again is no second close).
TEST(UniqueFdTest, CheckedCloseReportsAndLetsGo) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  UniqueFd reader(fds[0]);
  EXPECT_EQ(reader.close(), 0);
  EXPECT_FALSE(reader.valid());
  EXPECT_FALSE(IsOpen(fds[0]));
  EXPECT_EQ(reader.close(), 0);

  UniqueFd stale(1 << 24);  // past any descriptor limit: never open
  EXPECT_EQ(stale.close(), EBADF);
  EXPECT_FALSE(stale.valid());
  ::close(fds[1]);
}

}  // namespace
