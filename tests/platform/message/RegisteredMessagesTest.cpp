#include "platform/message/RegisteredMessages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <thread>
#include <vector>

#include "platform/message/WindowMessages.h"

namespace {

// Registered during static initialisation, before main creates the
// application object, as the program's message tables are.
const bool g_registeredBeforeApplication = QCoreApplication::instance() == nullptr;
const UINT g_earlyGameStart = RegisterWindowMessageW("Game_Start");
const UINT g_earlyMouseDown = RegisterWindowMessageW("UWM_MOUSERBUTTONDOWN_USER_MSG");
const UINT g_earlyMouseDownAgain = RegisterWindowMessageW("UWM_MOUSERBUTTONDOWN_USER_MSG");

TEST(RegisteredMessagesTest, StaticRegistrationBeforeTheApplicationObject) {
  EXPECT_TRUE(g_registeredBeforeApplication);
  EXPECT_GE(g_earlyGameStart, kFirstRegisteredMessage);
  EXPECT_EQ(g_earlyMouseDown, g_earlyMouseDownAgain);
  EXPECT_EQ(RegisterWindowMessageW("Game_Start"), g_earlyGameStart);
}

TEST(RegisteredMessagesTest, NamesMapToIdsWithoutRegardToCase) {
  const UINT id = RegisterWindowMessageW("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}");
  struct Case {
    const char* name;
    bool same;
  } cases[] = {
      {"{4695579F-999A-41d4-9FAF-EFFCE93EBF15}", true},
      {"{4695579f-999a-41D4-9faf-effce93ebf15}", true},
      {"{4695579F-999A-41d4-9FAF-EFFCE93EBF16}", false},
      {"{4695579F-999A-41d4-9FAF-EFFCE93EBF15} ", false},
  };
  for (const Case& c : cases) {
    const UINT other = RegisterWindowMessageW(c.name);
    EXPECT_EQ(other == id, c.same) << c.name;
    EXPECT_GE(other, kFirstRegisteredMessage) << c.name;
    EXPECT_LE(other, kLastRegisteredMessage) << c.name;
  }
  EXPECT_EQ(RegisterWindowMessageW(""), 0u);
}

TEST(RegisteredMessagesTest, ReverseLookupGivesTheFirstSpelling) {
  const UINT id = RegisterWindowMessageW("Reverse_Lookup_Name");
  RegisterWindowMessageW("REVERSE_LOOKUP_NAME");
  EXPECT_EQ(platform::RegisteredMessageName(id), "Reverse_Lookup_Name");
  EXPECT_EQ(platform::RegisteredMessageName(WM_USER + 1), std::nullopt);
  EXPECT_EQ(platform::RegisteredMessageName(kLastRegisteredMessage), std::nullopt);
}

TEST(RegisteredMessagesTest, ConcurrentRegistrationAgreesOnIds) {
  constexpr int kThreads = 8;
  constexpr int kNames = 50;
  std::vector<std::vector<UINT>> ids(kThreads, std::vector<UINT>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int n = 0; n < kNames; ++n) {
        ids[t][n] = RegisterWindowMessageW("Concurrent_" + std::to_string((n + t) % kNames));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) {
    for (int n = 0; n < kNames; ++n) EXPECT_EQ(ids[t][n], ids[0][(n + t) % kNames]);
  }
}

TEST(RegisteredMessagesTest, FilterRecordsAdmittedIds) {
  const UINT id = RegisterWindowMessageW("Filter_Test");
  EXPECT_FALSE(platform::IsMessageAdmitted(id));
  EXPECT_TRUE(ChangeWindowMessageFilter(id, MSGFLT_ADD));
  EXPECT_TRUE(ChangeWindowMessageFilter(id, MSGFLT_ADD));
  EXPECT_TRUE(platform::IsMessageAdmitted(id));
  EXPECT_TRUE(ChangeWindowMessageFilter(id, MSGFLT_REMOVE));
  EXPECT_FALSE(platform::IsMessageAdmitted(id));
  EXPECT_FALSE(ChangeWindowMessageFilter(id, 7));
}

}  // namespace
