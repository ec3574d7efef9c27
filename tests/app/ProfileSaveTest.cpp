// Saves through the writer thread: a change is in memory at once, its file
// is written with the newest content at most once per 200 ms, flushes write
// what waits, and a failed write is traced, shown once and tried again.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/message/MessageLoop.h"
#include "storage/CBasicProfiledata.h"
#include "storage/JsonReader.h"
#include "storage/ProfileWriter.h"
#include "storage/ShellServices.h"
#include "tests/support/FakeClockScope.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

using DuiLib::CDuiString;

class ProfileSaveTest : public testing::Test {
 protected:
  ProfileSaveTest() {
    CBasicProfiledata::UseWriterThread(true);
    folder_.WriteFile("template.Json", R"({"Device": [{"LightInfo": {"Red": 9}}]})");
    data_.emplace();
    data_->SetDefaultProfilePath(CDuiString(folder_.str() + "template.Json"));
    SetMessageBoxHook([this](HWND, const CDuiString*, const CDuiString& text, int, bool, int) {
      boxes_.push_back(text.str());
      return 1u;
    });
  }
  ~ProfileSaveTest() override {
    data_.reset();
    SetMessageBoxHook(nullptr);
    CBasicProfiledata::UseWriterThread(false);
  }
  void Load(const std::string& name) {
    data_->SetUserProfilePath(CDuiString(folder_.str() + name));
    data_->LoadEntry(data_->GetUserProfilePath());
  }
  void Change(int red) {
    LightInfo info = data_->GetLightInfo();
    info.Red = static_cast<uint8_t>(red);
    data_->SetLightInfo(info);
    data_->SaveEntry();
  }
  int StoredRed(const std::string& name) {
    const std::optional<Json::Value> root = ParseJsonText(folder_.ReadFile(name));
    return root ? (*root)["Device"][0]["LightInfo"]["Red"].asInt() : -1;
  }
  // Lets the writer finish and its reports reach this thread.
  void Settle() {
    ProfileWriter::Instance().WaitAllIdle();
    platform::ProcessPendingMessages();
  }

  testsupport::FakeClockScope clock_;
  testsupport::TempFolder folder_;
  std::optional<CBasicProfiledata> data_;
  std::vector<std::string> boxes_;
};

TEST_F(ProfileSaveTest, AFloodOfChangesWritesTheNewestContentAtMostOncePer200Ms) {
  Load("p.Json");
  Settle();
  const uint64_t before = ProfileWriter::Instance().WritesRun();
  for (int i = 1; i <= 100; ++i) {
    Change(i);
    EXPECT_EQ(data_->GetLightInfo().Red, i);  // in memory at once
    clock_.Advance(10);
  }
  Settle();
  // 1000 ms of changes: the first at once, then one per 200 ms.
  EXPECT_LE(ProfileWriter::Instance().WritesRun() - before, 6u);
  clock_.Advance(200);
  Settle();
  EXPECT_EQ(StoredRed("p.Json"), 100);
  EXPECT_LE(ProfileWriter::Instance().WritesRun() - before, 7u);
}

// A busy UI thread runs the save timer late: a change arriving after its due
// time but before it ran must not add a second write within 200 ms.
TEST_F(ProfileSaveTest, ALateSaveTimerAddsNoWriteWithinTheInterval) {
  Load("p.Json");
  Settle();
  const uint64_t before = ProfileWriter::Instance().WritesRun();
  // Each write is let finish, so none is folded into a later one.
  const auto written = [] { ProfileWriter::Instance().WaitAllIdle(); };
  Change(1);  // written at once
  written();
  clock_.Advance(50);
  Change(2);  // waits for the timer, due 150 ms from now
  clock_.AdvanceWithoutDispatch(160);
  Change(3);  // the timer is due but has not run
  written();
  clock_.AdvanceWithoutDispatch(10);
  Change(4);
  written();
  platform::ProcessPendingMessages();  // the late timer runs now, writing all three
  Settle();
  EXPECT_EQ(ProfileWriter::Instance().WritesRun() - before, 2u);
  EXPECT_EQ(StoredRed("p.Json"), 4);
  clock_.Advance(400);
  Settle();
  EXPECT_EQ(ProfileWriter::Instance().WritesRun() - before, 2u);
}

TEST_F(ProfileSaveTest, FlushesWriteWhatWaitsAndAPathChangeSendsItToItsOwnFile) {
  Load("a.Json");
  Change(1);
  Change(2);  // within 200 ms: waits for its timer
  CBasicProfiledata::FlushAllSaves();
  EXPECT_EQ(StoredRed("a.Json"), 2);
  Change(3);
  Load("b.Json");  // a profile switch: the waiting change goes to a.Json
  EXPECT_EQ(StoredRed("a.Json"), 3);
  EXPECT_EQ(StoredRed("b.Json"), 9);
  Change(4);
  data_.reset();  // the page goes: what waits is written
  EXPECT_EQ(StoredRed("b.Json"), 4);
}

TEST_F(ProfileSaveTest, AFailedWriteIsTracedShownOnceAndTriedAgainAtTheNextChange) {
  Load("p.Json");
  Settle();
  testsupport::TraceCapture trace;
  // The folder goes away under the program: every write fails.
  const std::filesystem::path moved = folder_.path().string() + "-moved";
  std::filesystem::rename(folder_.path(), moved);
  for (int i = 1; i <= 3; ++i) {
    Change(i);
    clock_.Advance(200);
    Settle();
  }
  EXPECT_EQ(boxes_, std::vector<std::string>{CBasicProfiledata::kSaveFailedTextId});
  EXPECT_GE(trace.Count("could not be saved"), 3u);
  EXPECT_NE(data_->SaveEntry(), 0);  // the last result is answered
  Settle();
  std::filesystem::rename(moved, folder_.path());
  Change(7);
  clock_.Advance(200);
  Settle();
  EXPECT_EQ(StoredRed("p.Json"), 7);
  EXPECT_EQ(boxes_.size(), 1u);
}

}  // namespace
