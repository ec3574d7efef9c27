// The skin picker popup and the skin-change subject it publishes through.
#include <gmock/gmock.h>

#include <QImage>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "app/CSkinFrame.h"
#include "app/SkinChangeObserver.h"
#include "dui/layout/CTabLayoutUI.h"
#include "dui/render/WindowRender.h"
#include "dui/window/CQtWindowHost.h"
#include "platform/desktop/FileDialog.h"
#include "tests/support/TempFolder.h"

using namespace apptest;
using namespace DuiLib;

namespace {

// Counts what the subject hands it.
class CountingReceiver : public SkinChangeReceiver {
 public:
  int Receive(HUSkinChangedParam param) override {
    received.push_back(param);
    return 0;
  }
  int Respond(HUSkinChangedParam, ObserverImplBase<HUSkinChangedParam>*) override {
    return ++responded;
  }
  std::vector<HUSkinChangedParam> received;
  int responded = 0;
};

TEST(SkinChangeObserverTest, ReceiverAddedTwiceIsCalledTwiceAndLeavesOneEntryPerRemoval) {
  SkinChangeObserver subject;
  CountingReceiver receiver;
  subject.AddReceiver(&receiver);
  subject.AddReceiver(&receiver);
  subject.AddReceiver(nullptr);
  EXPECT_EQ(subject.ReceiverCount(), 2u);
  HUSkinChangedParam param;
  param.strImage = "a.png";
  EXPECT_EQ(subject.Broadcast(param), 0);
  ASSERT_EQ(receiver.received.size(), 2u);
  EXPECT_EQ(receiver.received[1].strImage, "a.png");
  subject.Notify(param);
  EXPECT_EQ(receiver.responded, 2);
  subject.RemoveReceiver(&receiver);
  EXPECT_EQ(subject.ReceiverCount(), 1u);
  subject.Broadcast(param);
  EXPECT_EQ(receiver.received.size(), 3u);
  subject.RemoveReceiver(&receiver);
  EXPECT_EQ(subject.ReceiverCount(), 0u);
}

TEST(SkinChangeObserverTest, ReceiversLeaveWhenTheyDieOrLeaveDuringABroadcast) {
  SkinChangeObserver subject;
  {
    CountingReceiver gone;
    subject.AddReceiver(&gone);
    subject.AddReceiver(&gone);
  }
  EXPECT_EQ(subject.ReceiverCount(), 0u);

  // A receiver that leaves while it is called; the next one is still called.
  struct Leaving : CountingReceiver {
    int Receive(HUSkinChangedParam param) override {
      RemoveObserver();
      return CountingReceiver::Receive(param);
    }
  } leaving;
  CountingReceiver after;
  subject.AddReceiver(&leaving);
  subject.AddReceiver(&after);
  subject.Broadcast({});
  EXPECT_EQ(leaving.received.size(), 1u);
  EXPECT_EQ(after.received.size(), 1u);
  EXPECT_EQ(subject.ReceiverCount(), 1u);
}

// Sets an environment variable for one test.
class ScopedDataHome {
 public:
  explicit ScopedDataHome(const std::string& value) : old_(std::getenv("XDG_DATA_HOME")) {
    setenv("XDG_DATA_HOME", value.c_str(), 1);
  }
  ~ScopedDataHome() { setenv("XDG_DATA_HOME", old_.c_str(), 1); }

 private:
  std::string old_;
};

class SkinPickerTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    previousDialog_ = platform::SetOpenFileDialog([this](const platform::OpenFileRequest& request) {
      dialogRequests.push_back(request);
      return dialogAnswer;
    });
    GetSkinChangeObserver().AddReceiver(&listener);
  }
  void TearDown() override {
    if (frame) frame->Close(0);
    platform::ProcessPendingMessages();
    GetSkinChangeObserver().RemoveReceiver(&listener);
    platform::SetOpenFileDialog(previousDialog_);
    MainWindowFixture::TearDown();
  }

  void Open() {
    Create();
    window->ApplyWindowPlacement();
    Send(UWM_INSTANCE_ACTIVATE_MSG);
    RenderWindowImage(window->GetPaintManager());  // lays the title bar out
    OpenPicker();
  }
  void OpenPicker() {
    frame = CSkinFrame::Open(hwnd, Find("skinbtn"));
    ASSERT_NE(frame, nullptr);
  }
  // A click on the custom image: the picker closes, then the dialog runs.
  void ChooseCustomImage() {
    const HWND picker = frame->GetHWND();
    const size_t asked = dialogRequests.size();
    frame->OnClick(Picker("skin_Custom"));
    frame = nullptr;
    EXPECT_EQ(dialogRequests.size(), asked);  // not inside the picker's click
    platform::ProcessPendingMessages();
    EXPECT_FALSE(IsWindow(picker));
    EXPECT_EQ(dialogRequests.size(), asked + 1);
  }
  CControlUI* Picker(const char* name) { return frame->GetPaintManagerUI()->FindControl(name); }
  CControlUI* Root() { return Find("root"); }
  std::string MainIni() {
    std::ifstream in(data.path() / "TQ580/main.ini");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testsupport::TempFolder data;
  ScopedDataHome dataHome{data.path().string()};
  CountingReceiver listener;
  std::vector<platform::OpenFileRequest> dialogRequests;
  std::optional<std::string> dialogAnswer;
  CSkinFrame* frame = nullptr;

 private:
  platform::OpenFileDialogFunction previousDialog_;
};

TEST_F(SkinPickerTest, SitsRightAlignedUnderTheSkinButton) {
  Open();
  const RECT button = Find("skinbtn")->GetPos();
  ASSERT_GT(button.right, 0);
  const RECT main = window->GetHost()->GetScreenRect();
  const RECT picker = frame->GetHost()->GetScreenRect();
  const double scale = window->GetDPI() / 96.0;
  EXPECT_NEAR(picker.right, main.left + button.right * scale, 1);
  EXPECT_NEAR(picker.top, main.top + button.bottom * scale, 1);
  EXPECT_EQ(picker.right - picker.left, std::lround(300 * scale));
  EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(SkinPickerTest, ImageResetAndColourChoices) {
  Open();
  // A skin image: broadcast, the root shows it, main.ini records it.
  CControlUI* image = Picker("skin_image_btn");
  frame->OnClick(image);
  EXPECT_EQ(Root()->GetBkImage(), image->GetUserData());
  EXPECT_EQ(Root()->GetBkColor(), 0u);
  EXPECT_EQ(MainIni(), "[SKINIMAGE]\nFLAGS=1\nIMAGE=" + image->GetUserData().str() + "\n");

  // A colour: the root takes it, main.ini is left as it was.
  CControlUI* colour = Picker("skin_color_btn");
  frame->OnClick(colour);
  EXPECT_EQ(Root()->GetBkColor(), colour->GetBkColor());
  EXPECT_EQ(Root()->GetBkImage(), "");
  EXPECT_EQ(MainIni(), "[SKINIMAGE]\nFLAGS=1\nIMAGE=" + image->GetUserData().str() + "\n");

  // Reset: the layout's image again, written with FLAGS 0.
  frame->OnClick(Picker("skin_reset"));
  EXPECT_EQ(Root()->GetBkImage(), "common/background.png");
  EXPECT_EQ(MainIni(), "[SKINIMAGE]\nFLAGS=0\nIMAGE=common/background.png\n");

  ASSERT_EQ(listener.received.size(), 3u);
  EXPECT_FALSE(listener.received[0].bColor);
  EXPECT_TRUE(listener.received[1].bColor);
  EXPECT_EQ(listener.received[2].strImage, "common/background.png");
}

TEST_F(SkinPickerTest, AfterARestartTheLayoutsBackgroundComesBackAndMainIniStays) {
  Open();
  CControlUI* image = Picker("skin_image_btn");
  const std::string chosen = image->GetUserData().str();
  frame->OnClick(image);
  frame = nullptr;  // goes with its owner
  Destroy();
  Create();
  EXPECT_EQ(Root()->GetBkImage(), "common/background.png");
  EXPECT_EQ(MainIni(), "[SKINIMAGE]\nFLAGS=1\nIMAGE=" + chosen + "\n");
}

TEST_F(SkinPickerTest, TabsSwitchByName) {
  Open();
  auto* tab = static_cast<CTabLayoutUI*>(Picker("skin_tab")->GetInterface("TabLayout"));
  ASSERT_NE(tab, nullptr);
  CButtonUI named;
  named.SetName("SKIN_COLOR");  // names compare without case
  frame->OnClick(&named);
  EXPECT_EQ(tab->GetCurSel(), 1);
  named.SetName("skin_image");
  frame->OnClick(&named);
  EXPECT_EQ(tab->GetCurSel(), 0);
  EXPECT_TRUE(listener.received.empty());
}

TEST_F(SkinPickerTest, CustomImageFromTheFileDialog) {
  Open();
  // Cancelled: nothing.
  ChooseCustomImage();
  ASSERT_EQ(dialogRequests.size(), 1u);
  EXPECT_EQ(dialogRequests[0].defaultExtension, "png");
  ASSERT_EQ(dialogRequests[0].filters.size(), 2u);
  EXPECT_EQ(dialogRequests[0].filters[0].patterns, std::vector<std::string>{"*.png"});
  EXPECT_EQ(dialogRequests[0].title, CResourceManager::GetInstance()->GetText("skin_open_image_title").str());
  EXPECT_NE(dialogRequests[0].title, "skin_open_image_title");
  EXPECT_EQ(dialogRequests[0].folder, platform::UserPicturesFolder());
  EXPECT_FALSE(dialogRequests[0].folder.empty());
  EXPECT_TRUE(listener.received.empty());

  // Chosen, but not an image: the root has no image, a trace says why, the
  // window still paints; main.ini is not written for a custom image.
  data.WriteFile("bad.png", "not a picture");
  dialogAnswer = (data / "bad.png").string();
  OpenPicker();
  ChooseCustomImage();
  ASSERT_EQ(listener.received.size(), 1u);
  EXPECT_EQ(listener.received[0].strImage, *dialogAnswer);
  EXPECT_EQ(Root()->GetBkImage(), *dialogAnswer);
  const QImage shot = RenderWindowImage(window->GetPaintManager());
  EXPECT_FALSE(shot.isNull());
  EXPECT_TRUE(trace.Contains("bad.png\" is missing or unreadable"));
  EXPECT_FALSE(std::filesystem::exists(data.path() / "TQ580/main.ini"));
}

TEST_F(SkinPickerTest, KeysStayInThePickerAndEscapeClosesIt) {
  Open();
  auto* host = dynamic_cast<CQtWindowHost*>(frame->GetHost());
  ASSERT_NE(host, nullptr);
  const HWND picker = frame->GetHWND();
  QTest::keyClick(host->GetQWindow(), Qt::Key_F4, Qt::AltModifier);
  QTest::keyClick(host->GetQWindow(), Qt::Key_Return);
  platform::ProcessPendingMessages();
  EXPECT_TRUE(IsWindow(picker));
  QTest::keyClick(host->GetQWindow(), Qt::Key_Escape);
  frame = nullptr;
  platform::ProcessPendingMessages();
  EXPECT_FALSE(IsWindow(picker));
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_TRUE(listener.received.empty());
}

TEST_F(SkinPickerTest, UnwritableMainIniIsTracedAndIgnored) {
  data.WriteFile("file", "");
  ScopedDataHome blocked((data / "file").string());
  Open();
  frame->OnClick(Picker("skin_reset"));
  EXPECT_EQ(Root()->GetBkImage(), "common/background.png");
  EXPECT_TRUE(trace.Contains("main.ini not written"));
}

TEST_F(SkinPickerTest, ClosingFreesThePickerAndTheMainWindowLeavesTheSubject) {
  const size_t before = GetSkinChangeObserver().ReceiverCount();
  Open();
  EXPECT_EQ(GetSkinChangeObserver().ReceiverCount(), before + 1);
  frame->Close(0);
  frame = nullptr;
  platform::ProcessPendingMessages();  // the picker deletes itself
  Destroy();
  EXPECT_EQ(GetSkinChangeObserver().ReceiverCount(), before);
  GetSkinChangeObserver().Broadcast({});  // reaches no dead window
}

}  // namespace
