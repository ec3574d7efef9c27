// One of each of the program's controls in a real skin window on Qt's
// offscreen platform: a screenshot of the lot, the marquee driven through the
// Qt window, and a key's repaint limited to its rectangle.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <cmath>

#include "controls/CAudioRecordUI.h"
#include "controls/CChartViewUI.h"
#include "controls/CComboEditContainerElementUI.h"
#include "controls/CDeviceKeyButtonUI.h"
#include "controls/CHandImgButtonUI.h"
#include "controls/CRedioMacroButtonUI.h"
#include "controls/CWndUI.h"
#include "controls/RegisterControls.h"
#include "dui/window/CQtWindowHost.h"
#include "dui/window/WindowImplBase.h"
#include "platform/message/Window.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/RenderSupport.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace DuiLib;

// A photo-like picture: a gradient with a few discs.
void WritePhoto(const std::string& path, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, width, height);
  sky.setColorAt(0, QColor(40, 90, 160));
  sky.setColorAt(1, QColor(240, 160, 60));
  painter.fillRect(image.rect(), sky);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 6; ++i) {
    painter.setBrush(QColor::fromHsv(i * 60, 160, 230, 200));
    painter.drawEllipse(QPointF(width * (i + 1) / 7.0, height * (i % 2 ? 0.35 : 0.65)),
                        height / 6.0, height / 6.0);
  }
  painter.end();
  image.save(QString::fromStdString(path));
}

void WritePillar(const std::string& path) {
  QImage image(20, 100, QImage::Format_ARGB32);
  QPainter painter(&image);
  QLinearGradient fill(0, 0, 0, 100);
  fill.setColorAt(0, QColor(0, 200, 255));
  fill.setColorAt(1, QColor(0, 90, 200));
  painter.fillRect(image.rect(), fill);
  painter.end();
  image.save(QString::fromStdString(path));
}

std::string GalleryMarkup(const testsupport::TempFolder& folder) {
  const std::string photo = (folder / "photo.png").string();
  const std::string pillar = (folder / "pillar.png").string();
  std::string keys;
  const char* labels[] = {"Esc", "F1", "F2", "F3", "Q", "W", "E", "R"};
  for (int i = 0; i < 8; ++i) {
    const int left = 12 + i * 44;
    keys += "<DeviceKeyButton name=\"key_" + std::to_string(i) + "\" float=\"true\" pos=\"" +
            std::to_string(left) + ",14," + std::to_string(left + 36) + ",50\" text=\"" +
            labels[i] +
            "\" textcolor=\"#FFD0D4DC\" normalimage=\"file='Control/key_normal.svg' "
            "corner='6,6,6,6'\" lightimage=\"file='Control/key_light.svg' corner='8,8,8,8'\" "
            "keysetimage=\"file='Control/key_set_mark.svg' corner='8,8,8,8'\" "
            "keyunsetimage=\"file='Control/key_edit_mark.svg' corner='8,8,8,8'\"/>";
  }
  return R"(<Window size="900,560"><VerticalLayout bkcolor="#FF15171C" inset="16,16,16,16" childpadding="14">
  <HorizontalLayout height="150" childpadding="20">
    <VerticalLayout width="380" childpadding="6">
      <Label text="SelectPanel + DeviceKeyButton" height="18" textcolor="#FF9AA0AC"/>
      <SelectPanel name="panel" width="372" height="64" bkcolor="#FF1B1D23" bordercolor="#FF2A2E36" bordersize="1" borderround="10,10">)" +
         keys + R"(</SelectPanel>
    </VerticalLayout>
    <VerticalLayout width="160" childpadding="6">
      <Label text="RedioMacroButton" height="18" textcolor="#FF9AA0AC"/>
      <RedioMacroButton name="record" width="40" height="40" redioimage="icons/record_dot.svg" normalimage="icons/record_dot.svg"/>
    </VerticalLayout>
    <VerticalLayout width="120" childpadding="6">
      <Label text="CircleProgress" height="18" textcolor="#FF9AA0AC"/>
      <CircleProgress name="ring" width="80" height="80" min="0" max="100" value="60" bkcolor="#FF2A2E36" forecolor="#FF0099FF"/>
    </VerticalLayout>
    <VerticalLayout childpadding="6">
      <Label text="Wnd" height="18" textcolor="#FF9AA0AC"/>
      <Wnd name="host" width="120" height="80" bkcolor="#FF1B1D23" bordercolor="#FF2A2E36" bordersize="1"/>
    </VerticalLayout>
  </HorizontalLayout>
  <HorizontalLayout height="170" childpadding="20">
    <VerticalLayout width="200" childpadding="6">
      <Label text="HandImgButton" height="18" textcolor="#FF9AA0AC"/>
      <HandImgButton name="picture" width="160" height="120" handimage=")" +
         photo + R"(" deletenormalimage="icons/delete.svg" deletehotimage="icons/close.svg"/>
    </VerticalLayout>
    <VerticalLayout width="200" childpadding="6">
      <Label text="HandImgSelectButton" height="18" textcolor="#FF9AA0AC"/>
      <HandImgSelectButton name="pannable" width="160" height="120" cursor="sizeall" handimage=")" +
         photo + R"("/>
    </VerticalLayout>
    <VerticalLayout childpadding="6">
      <Label text="AudioRecord" height="18" textcolor="#FF9AA0AC"/>
      <AudioRecord name="wave" width="400" height="120"/>
    </VerticalLayout>
  </HorizontalLayout>
  <HorizontalLayout childpadding="20">
    <VerticalLayout width="300" childpadding="6">
      <Label text="ChartView: pie and histogram" height="18" textcolor="#FF9AA0AC"/>
      <HorizontalLayout height="150" childpadding="8">
        <ChartView name="pie" width="220" height="150" bkcolor="#FFE6E8EE" showtext="true"/>
        <ChartView name="bars" width="72" height="150" bkcolor="#FFE6E8EE" view="histpgram" showtext="false" pillarimage=")" +
         pillar + R"(" pillarimagewidth="12"/>
      </HorizontalLayout>
    </VerticalLayout>
    <VerticalLayout childpadding="6">
      <Label text="ComboEditContainerElement, CloudShareListItemUI" height="18" textcolor="#FF9AA0AC"/>
      <List name="list" height="150" bkcolor="#FF1B1D23" itembkcolor="#FF1B1D23" itemselectedbkcolor="#FF243447" itemlinecolor="#FF0099FF">
        <ComboEditContainerElement name="row0" height="32"/>
        <ComboEditContainerElement name="row1" height="32"/>
        <CloudShareListItemUI name="shared" height="32"><Label text="Shared profile" textcolor="#FFE6E8EE" padding="8,0,0,0"/></CloudShareListItemUI>
      </List>
    </VerticalLayout>
  </HorizontalLayout>
</VerticalLayout></Window>)";
}

class GalleryWindow : public WindowImplBase {
 public:
  explicit GalleryWindow(std::string markup) : m_markup(std::move(markup)) {}
  LPCTSTR GetWindowClassName() const override { return "ControlsGalleryWnd"; }
  CDuiString GetSkinFile() override { return m_markup; }
  CControlUI* CreateControl(LPCTSTR tag) override { return CreateCustomControl(tag); }
  CQtWindowHost* Host() { return static_cast<CQtWindowHost*>(GetHost()); }

 private:
  std::string m_markup;
};

class GalleryTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterCustomControls();
    CPaintManagerUI::SetResourcePath(controlstest::SkinFolder().c_str());
    WritePhoto((folder / "photo.png").string(), 480, 300);
    WritePillar((folder / "pillar.png").string());
    window = std::make_unique<GalleryWindow>(GalleryMarkup(folder));
    ASSERT_NE(window->Create(nullptr, "gallery"), nullptr);
    manager().AddNotifier(&recorder);
    window->ShowWindow(true, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->Host()->GetQWindow()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Host()->PaintCount() > 0; }));
    QTest::qWait(10);
    recorder.got.clear();  // "windowinit"
  }
  void TearDown() override {
    if (window && window->GetHWND()) DestroyWindow(window->GetHWND());
  }

  CPaintManagerUI& manager() { return window->GetPaintManager(); }
  template <typename T>
  T* Find(const char* name) {
    return dynamic_cast<T*>(manager().FindControl(name));
  }
  QPoint OnWindow(POINT pt) {
    const double scale = window->Host()->Scale();
    return QPoint(static_cast<int>(pt.x * scale), static_cast<int>(pt.y * scale));
  }

  // Sets each control to a state worth seeing.
  void Dress() {
    const uint32_t colours[] = {0x0000FF, 0x0080FF, 0x00FFFF, 0x00FF00,
                                0xFFFF00, 0xFF0000, 0xFF00FF, 0x8000FF};
    for (int i = 0; i < 8; ++i) {
      auto* key = Find<CDeviceKeyButtonUI>(("key_" + std::to_string(i)).c_str());
      key->SetLightColor(colours[i], static_cast<uint8_t>(120 + i * 16), i != 3);
    }
    Find<CDeviceKeyButtonUI>("key_1")->SetUnsetImageHidden(0);
    Find<CDeviceKeyButtonUI>("key_6")->SetSetImageHidden(0);

    auto* record = Find<CRedioMacroButtonUI>("record");
    TEventUI tick;
    tick.Type = UIEVENT_TIMER;
    tick.wParam = CRedioMacroButtonUI::kPulseTimer;
    for (int i = 0; i < 4; ++i) record->DoEvent(tick);  // mid-fade: 175

    auto* picture = Find<CHandImgButtonUI>("picture");
    picture->SetDeleteIconHidden(false);
    const RECT icon = picture->GetDeleteRect();
    manager().InjectMouseMove({icon.left + 4, icon.top + 4});  // hot, over the delete icon

    auto* wave = Find<CAudioRecordUI>("wave");
    for (int i = 0; i < CAudioRecordUI::kSampleCount; ++i)
      wave->SetSample(i, static_cast<int>(4096 + 3800 * std::sin(i / 9.0) * std::cos(i / 47.0)));

    auto* pie = Find<CChartViewUI>("pie");
    const std::pair<const char*, double> shares[] = {
        {"Keyboard", 42}, {"Mouse", 27}, {"Headset", 14}, {"Mouse pad", 9}, {"Other", 8}};
    for (const auto& [name, value] : shares) pie->AddItem(name, value);
    auto* bars = Find<CChartViewUI>("bars");
    for (const double value : {3.0, 7.0, 5.0}) bars->AddItem("", value);

    const char* rows[][2] = {{"Key down  A", "delay ms"}, {"Key up  A", "delay ms"}};
    for (int i = 0; i < 2; ++i) {
      auto* row = Find<CComboEditContainerElementUI>(("row" + std::to_string(i)).c_str());
      row->GetText1()->SetText(rows[i][0]);
      row->GetText2()->SetText(rows[i][1]);
      row->GetDelayEdit()->SetText(i ? "120" : "35");
    }
    TEventUI enter;
    enter.Type = UIEVENT_MOUSEENTER;
    Find<CControlUI>("shared")->DoEvent(enter);  // hot: its frame shows
  }

  testsupport::TempFolder folder;
  std::unique_ptr<GalleryWindow> window;
  controlstest::Recorder recorder;
};

TEST_F(GalleryTest, ScreenshotShowsOneOfEachControl) {
  Dress();
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    manager().SetDPI(dpi);
    const QImage shot = controlstest::RenderToPng(manager(), "gallery_" + std::to_string(dpi));
    ASSERT_EQ(shot.width(), 900 * dpi / 96);
    const double s = dpi / 96.0;
    const auto at = [&](CControlUI* control, int dx, int dy) {
      const RECT rc = control->GetPos();
      return shot.pixel(static_cast<int>((rc.left + dx) * s), static_cast<int>((rc.top + dy) * s));
    };
    // The ring's top (the pie covers 60 %: from the bottom through the left to the top).
    EXPECT_TRUE(controlstest::Near(at(Find<CControlUI>("ring"), 40, 5), QColor(0, 0x99, 0xFF), 8));
    // A lit key's light rim shows its colour; the unlit one does not.
    const QRgb lit = at(Find<CControlUI>("key_0"), 2, 18);
    EXPECT_GT(qRed(lit), qGreen(lit) + 40) << controlstest::Describe(lit);
    const QRgb unlit = at(Find<CControlUI>("key_3"), 2, 18);
    EXPECT_LT(qGreen(unlit), qRed(unlit) + 20) << controlstest::Describe(unlit);
    // Waveform background.
    EXPECT_TRUE(controlstest::Near(at(Find<CControlUI>("wave"), 1, 1), QColor(255, 255, 255)));
  }
  manager().SetDPI(96);
}

TEST_F(GalleryTest, MarqueeThroughTheQtWindow) {
  QWindow* qwindow = window->Host()->GetQWindow();
  const RECT panel = Find<CControlUI>("panel")->GetPos();
  const RECT key0 = Find<CControlUI>("key_0")->GetPos();
  const RECT key2 = Find<CControlUI>("key_2")->GetPos();
  // From below the first key (between keys, on the panel) up to the middle of the third.
  const POINT from{key0.left + 2, panel.bottom - 4};
  const POINT to{(key2.left + key2.right) / 2, (key2.top + key2.bottom) / 2};
  QTest::mousePress(qwindow, Qt::LeftButton, {}, OnWindow(from));
  QTest::mouseMove(qwindow, OnWindow(to));
  QTest::mouseRelease(qwindow, Qt::LeftButton, {}, OnWindow(to));
  std::vector<int> flags;
  for (int i = 0; i < 8; ++i)
    flags.push_back(
        Find<CDeviceKeyButtonUI>(("key_" + std::to_string(i)).c_str())->IsMarqueeSelected());
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(recorder.got, (std::vector<controlstest::Notification>{{"click_select_end", "panel"}}));

  // A click on the panel without movement sends nothing and keeps the marks.
  recorder.got.clear();
  QTest::mouseClick(qwindow, Qt::LeftButton, {}, OnWindow(from));
  EXPECT_TRUE(recorder.got.empty());
  EXPECT_EQ(Find<CDeviceKeyButtonUI>("key_0")->IsMarqueeSelected(), 1);
}

TEST_F(GalleryTest, LightingAKeyRepaintsOnlyThatKey) {
  auto* key = Find<CDeviceKeyButtonUI>("key_4");
  const int before = window->Host()->PaintCount();
  key->SetLightColor(0x00FF00, 255, true);  // no repaint of its own
  key->Invalidate();                        // the light engine's frame repaint
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Host()->PaintCount() > before; }));
  const RECT rc = key->GetPos();
  EXPECT_EQ(window->Host()->LastPaintedRegion(),
            QRegion(QRect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1))));
}

TEST_F(GalleryTest, WindowHostEmbedsASkinWindowAndFollowsTheControl) {
  GalleryWindow hosted(R"(<Window size="60,40"><VerticalLayout bkcolor="#FF0099FF"/></Window>)");
  ASSERT_NE(hosted.Create(window->GetHWND(), "hosted"), nullptr);
  auto* host = Find<CWndUI>("host");
  ASSERT_TRUE(host->Attach(hosted.GetHWND()));
  QWindow* inner = hosted.Host()->GetQWindow();
  const auto expected = [&] {
    const RECT rc = host->GetPos();
    const double s = window->Host()->Scale();
    return QRect(static_cast<int>(std::lround(rc.left * s)),
                 static_cast<int>(std::lround(rc.top * s)),
                 static_cast<int>(std::lround((rc.right - rc.left) * s)),
                 static_cast<int>(std::lround((rc.bottom - rc.top) * s)));
  };
  EXPECT_EQ(inner->parent(), window->Host()->GetQWindow());
  EXPECT_EQ(inner->geometry(), expected());
  EXPECT_TRUE(inner->isVisible());
  EXPECT_NE(QGuiApplication::focusWindow(), inner);  // never activated

  host->SetVisible(false);
  EXPECT_FALSE(inner->isVisible());
  host->SetVisible(true);
  EXPECT_TRUE(inner->isVisible());
  host->SetPos({20, 20, 80, 60});
  EXPECT_EQ(inner->geometry(), expected());
  host->Detach();
  DestroyWindow(hosted.GetHWND());
}

}  // namespace
