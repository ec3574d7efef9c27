#include "platform/files/Sha256.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"

namespace {

TEST(Sha256Test, KnownDigestsPieceByPieceAndOfAFile) {
  platform::Sha256 empty;
  EXPECT_EQ(empty.HexDigest(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  platform::Sha256 pieces;
  pieces.Add("a");
  pieces.Add("bc");
  EXPECT_EQ(pieces.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

  testsupport::TempFolder folder;
  std::string big(200000, 'x');
  folder.WriteFile("big", big);
  platform::Sha256 whole;
  whole.Add(big);
  const int fd = ::open((folder / "big").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ::lseek(fd, 5, SEEK_SET);  // the offset is not used
  EXPECT_EQ(platform::Sha256OfDescriptor(fd), whole.HexDigest());
  ::close(fd);
}

TEST(Sha256Test, Sha256Text) {
  EXPECT_TRUE(platform::IsSha256Text(std::string(64, 'a')));
  EXPECT_TRUE(platform::IsSha256Text(std::string(64, 'F')));
  EXPECT_FALSE(platform::IsSha256Text(std::string(63, 'a')));
  EXPECT_FALSE(platform::IsSha256Text(std::string(65, 'a')));
  EXPECT_FALSE(platform::IsSha256Text(std::string(63, 'a') + "g"));
  EXPECT_FALSE(platform::IsSha256Text(""));
}

}  // namespace
