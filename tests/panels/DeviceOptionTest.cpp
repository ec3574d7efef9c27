#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dui/control/COptionUI.h"
#include "panels/CDeviceOptionUI.h"
#include "tests/controls/ControlsTestSupport.h"

using DuiLib::CDeviceOptionUI;
using DuiLib::COptionUI;

namespace {

// The program's item layout, built as the main window builds it.
class ItemCallback : public DuiLib::IDialogBuilderCallback {
 public:
  DuiLib::CControlUI* CreateControl(LPCTSTR tag) override {
    if (std::string(tag) == "DeviceOption") return new CDeviceOptionUI;
    return nullptr;
  }
};

std::string ItemMarkup() {
  std::ifstream in(controlstest::SkinFolder() + "XML/CustomControlXML/DeviceOption.xml");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Item {
  Item() {
    DuiLib::CPaintManagerUI::SetResourcePath(controlstest::SkinFolder().c_str());
    DuiLib::CDialogBuilder builder;
    root = builder.Create(DuiLib::CDuiString(ItemMarkup()), nullptr, &callback, &manager);
    if (root) manager.AttachDialog(root);
    manager.AddNotifier(&recorder);
    item = dynamic_cast<CDeviceOptionUI*>(root);
  }
  COptionUI* Option(const char* name) { return dynamic_cast<COptionUI*>(manager.FindControl(name)); }

  ItemCallback callback;
  DuiLib::CPaintManagerUI manager;
  DuiLib::CControlUI* root = nullptr;
  controlstest::Recorder recorder;
  CDeviceOptionUI* item = nullptr;
};

TEST(DeviceOptionTest, IconAndTooltipByTypeAndSubType) {
  struct Case {
    int type, subType;
    const char* prefix;
    const char* tooltip;
  };
  for (const Case& c : {Case{1, 0, "kb", "kb_device_name_text"}, Case{2, 5, "ms", "ms_device_name_text"},
                        Case{3, 0, "hard_mp", "hard_mp_device_name_text"},
                        Case{3, 1, "soft_mp", "soft_mp_device_name_text"},
                        Case{4, 0, "hd", "hd_device_name_text"}, Case{7, 0, "hd", "hd_device_name_text"},
                        Case{5, 0, "hub", "hub_device_name_text"},
                        Case{9, 0, "unknow", "unknow_device_name_text"}}) {
    Item item;
    ASSERT_NE(item.item, nullptr);
    item.item->SetDeviceType(c.type, c.subType);
    COptionUI* option = item.Option("device_select");
    const std::string base = std::string("common/device_ico/") + c.prefix + "_device_";
    EXPECT_EQ(option->GetNormalImage().str(), base + "normal.png") << c.prefix;
    EXPECT_EQ(option->GetSelectedImage().str(), base + "selected.png") << c.prefix;
    EXPECT_EQ(option->GetToolTip().str(), c.tooltip);
    EXPECT_EQ(item.item->GetSynchroSelectedImage().str(), base + "synchro_selected.png");
    EXPECT_EQ(item.item->GetDeviceType(), c.type);
    EXPECT_EQ(item.item->GetDeviceSubType(), c.subType);
  }
}

// A mouse pad of an unknown sub-type keeps the icons and tooltip it had.
TEST(DeviceOptionTest, MousePadOfUnknownSubTypeOnlyStoresTheType) {
  Item item;
  item.item->SetDeviceType(1, 0);
  item.item->SetDeviceType(3, 2);
  EXPECT_EQ(item.item->GetDeviceType(), 3);
  EXPECT_EQ(item.item->GetDeviceSubType(), 2);
  EXPECT_EQ(item.Option("device_select")->GetNormalImage().str(),
            "common/device_ico/kb_device_normal.png");
  EXPECT_EQ(item.Option("device_select")->GetToolTip().str(), "kb_device_name_text");
}

TEST(DeviceOptionTest, PowerTabBinding) {
  Item item;
  item.item->BindPowerTab("device_power_switch", 2);
  item.item->BindPowerTab("device_power_switch", -1);
  EXPECT_EQ(item.item->GetPowerTabIndex(), 2);
  EXPECT_EQ(item.item->GetPowerTabLayoutName().str(), "device_power_switch");
  item.item->BindPowerTab(nullptr, 5);
  EXPECT_EQ(item.item->GetPowerTabIndex(), 2);
  item.item->BindTab("device_switch", 1);
  EXPECT_EQ(item.item->GetBindTabIndex(), 1);
  EXPECT_EQ(item.item->GetBindTabLayoutName().str(), "device_switch");
}

TEST(DeviceOptionTest, SynchroMarkSwapsTheIconPair) {
  Item item;
  item.item->SetDeviceType(2, 0);
  item.item->SetSynchroSelected(true);
  item.recorder.got.clear();
  item.item->ShowSynchroOption(true);
  COptionUI* option = item.Option("device_select");
  EXPECT_EQ(option->GetNormalImage().str(), "common/device_ico/ms_device_synchro_normal.png");
  EXPECT_EQ(option->GetSelectedImage().str(), "common/device_ico/ms_device_synchro_selected.png");
  item.item->SetSynchroSelected(false);
  EXPECT_FALSE(item.item->IsSynchroSelected());
  EXPECT_EQ(option->GetNormalImage().str(), "common/device_ico/ms_device_normal.png");
  ASSERT_EQ(item.recorder.got.size(), 1u);
  EXPECT_EQ(item.recorder.got[0], (controlstest::Notification{"selectchanged", "synchro_device_select"}));
}

// Without its children the item does nothing and its getters say so.
TEST(DeviceOptionTest, MissingChildren) {
  controlstest::Page empty("<Window><HorizontalLayout/></Window>");
  CDeviceOptionUI item;
  item.SetManager(&empty.manager, nullptr, false);
  item.SetDeviceType(1, 0);
  item.SetDeviceSelected(true);
  item.SetSynchroSelected(true);
  item.ShowSynchroOption(true);
  EXPECT_FALSE(item.IsDeviceSelected());
  EXPECT_FALSE(item.IsSynchroSelected());
  EXPECT_EQ(item.GetBindTabIndex(), -1);
  EXPECT_TRUE(item.GetBindTabLayoutName().IsEmpty());
  EXPECT_EQ(item.GetDeviceType(), 1);
  item.StartLinkCheckTimer(2000);  // no device: nothing armed
  EXPECT_FALSE(empty.manager.HasTimer(&item, 1007));
}

}  // namespace
