#include "app/DeviceListAndDiscovery.h"

#include <algorithm>
#include <memory>

#include "app/DeviceKindRoutes.h"
#include "controls/CMpDevicePowerUI.h"
#include "device/CQuillmarUSBDevice.h"
#include "device/tables/DeviceSkinTable.h"
#include "device/tables/InterfaceMatching.h"
#include "device/tables/SupportedInterfaceTable.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/layout/CTabLayoutUI.h"
#include "messages/AppMessages.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/PreviewClock.h"
#include "platform/message/MessageQueue.h"
#include "platform/trace/DebugOutput.h"
#include "skin/SkinContract.h"
#include "storage/CBasicProfiledata.h"

using namespace DuiLib;

namespace {

constexpr int kLinkQueryAttempts = 26;
constexpr UINT kLinkQueryRetryMs = 50;
constexpr const char kStripXml[] = "XML\\CustomControlXML\\MpDevicePower.xml";
// The device bar's kind names, in DeviceKindTable order (the kind names
// themselves stay the folders' and files' names).
constexpr const char* kKindNameTextIds[kDeviceKindCount] = {
    "ms_device_name_text", "kb_device_name_text", "hard_mp_device_name_text",
    "hd_device_name_text"};

// The battery strip tabs an item names, if it names any.
CTabLayoutUI* FindPowerStrips(CPaintManagerUI& pm, const CDeviceOptionUI& item) {
  const CDuiString name = item.GetPowerTabLayoutName();
  return name.IsEmpty() ? nullptr : dynamic_cast<CTabLayoutUI*>(pm.FindControl(name));
}

// Shows the item's battery strip, or hides the strips when it has none.
void ShowPowerStrip(CTabLayoutUI& strips, const CDeviceOptionUI& item) {
  if (item.GetPowerTabIndex() < 0) {
    strips.SetVisible(false);
  } else {
    strips.SetVisible(true);
    strips.SelectItem(item.GetPowerTabIndex());
  }
}

// The row of the interface table with these ids, type and role; -1 when
// there is none.
template <typename Table>
int FindRow(const Table& table, int vendorId, int productId, int type, int role) {
  for (size_t row = 0; row < table.size(); ++row) {
    const auto& entry = table[row];
    if (entry.vendorId == vendorId && entry.productId == productId && entry.deviceType == type &&
        entry.interfaceRole == role)
      return static_cast<int>(row);
  }
  return -1;
}

// The battery strips, the pages and the device bar's items.
struct BarControls {
  CTabLayoutUI* strips;
  CTabLayoutUI* pages;
  CContainerUI* items;
};

BarControls FindBarControls(CPaintManagerUI& pm) {
  return {dynamic_cast<CTabLayoutUI*>(pm.FindControl(skin::main_xml::device_power_switch)),
          dynamic_cast<CTabLayoutUI*>(pm.FindControl(skin::main_xml::device_switch)),
          dynamic_cast<CContainerUI*>(pm.FindControl(skin::main_xml::device_select_layout))};
}

// The owner test of a notification interface: the same product and type.
bool OwnsInterface(const DeviceMatchEntry& pageEntry, const DeviceMatchEntry& key) {
  return pageEntry.vendorId == key.vendorId && pageEntry.productId == key.productId &&
         pageEntry.deviceType == key.deviceType;
}

}  // namespace

// ---- Look-ups.

std::vector<CQuillmarUSBDevice*>& DeviceListAndDiscovery::KindList(int kind) {
  switch (kind) {
    case DEVKIND_MOUSE:
      return mice_;
    case DEVKIND_KEYBOARD:
      return keyboards_;
    case DEVKIND_MOUSEPAD:
      return mousePads_;
    default:
      return headsets_;
  }
}

const std::vector<CQuillmarUSBDevice*>& DeviceListAndDiscovery::KindPages(int kind) const {
  return const_cast<DeviceListAndDiscovery*>(this)->KindList(kind);
}

int DeviceListAndDiscovery::FindDeviceKindIndex(int vendorId, int productId, int type,
                                                int role) const {
  // Pages are built on command interfaces only.
  if (role != IFROLE_MAIN) return -1;
  return ModelKindOf(static_cast<uint16_t>(vendorId), static_cast<uint16_t>(productId),
                     static_cast<uint16_t>(type));
}

int DeviceListAndDiscovery::FindDeviceEntryIndex(int vendorId, int productId, int type,
                                                 int role) const {
  return FindRow(SupportedInterfaceTable(), vendorId, productId, type, role);
}

bool DeviceListAndDiscovery::HasConnectedPair(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Entries().size()) return false;
  const DeviceMatchEntry& entry = Entries()[static_cast<size_t>(index)];
  if (!entry.hasPair || entry.pairIndex >= Entries().size()) return false;
  const DeviceMatchEntry& pair = Entries()[entry.pairIndex];
  return pair.pairIndex == index && pair.connected.load() != 0 && !pair.devicePath.empty();
}

DeviceMatchEntry DeviceListAndDiscovery::PageKey(int index) const {
  const DeviceMatchEntry& entry = Entries()[static_cast<size_t>(index)];
  const DeviceKindRoute* route = FindKindRoute(entry.deviceType);
  const bool viaReceiver = route && route->receiverType != 0 &&
                           entry.deviceType == route->receiverType && entry.hasPair &&
                           entry.pairIndex < Entries().size();
  const DeviceMatchEntry& link = viaReceiver ? Entries()[entry.pairIndex] : entry;
  if (link.interfaceRole == IFROLE_MAIN) return link;
  const int command =
      FindDeviceEntryIndex(link.vendorId, link.productId, link.deviceType, IFROLE_MAIN);
  return command < 0 ? link : Entries()[static_cast<size_t>(command)];
}

CQuillmarUSBDevice* DeviceListAndDiscovery::FindKindPage(const DeviceKindRoute& route,
                                                         const DeviceMatchEntry& key) {
  for (CQuillmarUSBDevice* page : KindList(route.kind))
    if (page->GetMatchEntry().Matches(key)) return page;
  return nullptr;
}

int DeviceListAndDiscovery::DeviceOptionCount() {
  auto* bar =
      dynamic_cast<CContainerUI*>(owner_.Skin().FindControl(skin::main_xml::device_select_layout));
  return bar ? bar->GetCount() : 0;
}

CDeviceOptionUI* DeviceListAndDiscovery::DeviceOptionAt(int position) {
  auto* bar =
      dynamic_cast<CContainerUI*>(owner_.Skin().FindControl(skin::main_xml::device_select_layout));
  if (!bar || position < 0 || position >= bar->GetCount()) return nullptr;
  return dynamic_cast<CDeviceOptionUI*>(bar->GetItemAt(position));
}

CDeviceOptionUI* DeviceListAndDiscovery::FindOptionOf(CQuillmarUSBDevice* page, int* position) {
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    if (item && item->GetDevice() == page) {
      if (position) *position = i;
      return item;
    }
  }
  return nullptr;
}

bool DeviceListAndDiscovery::NoOptionVisible() {
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i)
    if (CDeviceOptionUI* item = DeviceOptionAt(i); item && item->IsOptionVisible()) return false;
  return true;
}

bool DeviceListAndDiscovery::HasDeviceUI(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Entries().size()) return false;
  const DeviceMatchEntry key = PageKey(index);
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    if (item && item->GetDevice() && item->GetDevice()->GetMatchEntry().Matches(key)) return true;
  }
  return false;
}

// ---- Creating and destroying a kind's page, item and strip.

int DeviceListAndDiscovery::CreateKindUI(const DeviceKindRoute& route, int a, int b) {
  if (a < 0 || static_cast<size_t>(a) >= Entries().size()) return 0;
  // One page per key, whichever of the device's interfaces asks for it.
  const DeviceMatchEntry key = PageKey(a);
  if (FindKindPage(route, key)) return 1;
  const int kindType = route.cableType;
  const int row = FindDeviceKindIndex(key.vendorId, key.productId, kindType, b);
  if (row < 0) return 0;
  const DeviceKindConfig& kind = DeviceKindTable[static_cast<size_t>(row)];
  const DeviceSkinConfig& skinRow = DeviceSkinTable[static_cast<size_t>(row)];

  const auto [powerSwitch, pages, bar] = FindBarControls(owner_.Skin());
  if (!powerSwitch || !pages || !bar) return 0;

  auto build = [this](const char* xml) {
    CDialogBuilder builder;
    return std::unique_ptr<CControlUI>(
        builder.Create(xml, nullptr, &owner_.ControlBuilder(), &owner_.Skin()));
  };
  std::unique_ptr<CControlUI> stripControl = build(kStripXml);
  std::unique_ptr<CControlUI> itemControl = build(kind.optionXml);
  std::unique_ptr<CControlUI> pageControl = build(skinRow.pageXml);
  auto* strip = dynamic_cast<CMpDevicePowerUI*>(stripControl.get());
  auto* item = dynamic_cast<CDeviceOptionUI*>(itemControl.get());
  auto* page = dynamic_cast<CQuillmarUSBDevice*>(pageControl.get());
  if (!strip || !item || !page) {
    DebugOutput(std::string("device list: the ") + kind.kindName +
                " page, item or strip layout is missing\n");
    return 0;
  }

  powerSwitch->Add(stripControl.release());
  strip->SetDeviceType(kindType, b);
  powerStrips_.push_back(strip);

  page->SetManager(&owner_.Skin(), nullptr, false);
  CQuillmarUSBDevice::PageSetup setup;
  setup.pageXml = skinRow.pageXml;
  setup.mainWindow = owner_.OwnerHandle();
  setup.keyCount = skinRow.keyCount;
  setup.ledCount = skinRow.ledCount;
  setup.kindIndex = row;
  setup.hasPowerStatus = skinRow.hasPowerStatus;
  setup.logoLedIndex = skinRow.logoLedIndex;
  setup.kindName = kind.kindName;
  setup.powerControl = strip;
  setup.matchEntry = key;
  setup.lightListIndex = kind.lightListIndex;
  setup.lightConfigName = skinRow.lightConfigName;
  page->SetUpPage(setup);
  pages->Add(pageControl.release());
  {
    std::lock_guard lock(pageListsLock_);
    KindList(route.kind).push_back(page);
  }

  bar->Add(itemControl.release());
  item->ShowSynchroOption(false);
  item->SetOptionGroup(kind.tabHeaderName);
  item->BindTab(skin::main_xml::device_switch, pages->GetCount() - 1);
  item->BindPowerTab(kind.powerSwitchName, powerSwitch->GetCount() - 1);
  item->SetDeviceType(kind.deviceType, kind.interfaceRole);
  item->SetVisible(false);
  item->SetDeviceNameTextId(kKindNameTextIds[static_cast<size_t>(row)]);
  item->SetDevice(page);
  item->SetPreviewControl(page->GetSelectPanel());
  return 1;
}

void DeviceListAndDiscovery::CreateAllDeviceUIs() {
  for (const DeviceKindRoute& route : kDeviceKindRoutes) {
    const int entry = KindEntryRow(route.kind);
    if (entry >= 0) CreateKindUI(route, entry, IFROLE_MAIN);
  }
}

void DeviceListAndDiscovery::DestroyKindUI(const DeviceKindRoute& route, int index) {
  if (index < 0 || static_cast<size_t>(index) >= Entries().size()) return;
  std::vector<CQuillmarUSBDevice*>& list = KindList(route.kind);
  auto found = std::find_if(list.begin(), list.end(), [&](CQuillmarUSBDevice* page) {
    return page->GetMatchEntry().Matches(Entries()[static_cast<size_t>(index)]);
  });
  if (found == list.end()) return;
  CQuillmarUSBDevice* page = *found;
  owner_.EndMacroRecordingOnPage(page);
  CancelLinkQuery(page);
  owner_.ForgetGameLighting(page);
  owner_.ForgetProfilePick(page);
  page->commandTransport.CloseInterfaces();
  if (CDeviceOptionUI* item = FindOptionOf(page)) {
    // The page goes first; neither may reach the other meanwhile.
    page->SetDeviceOption(nullptr);
    item->SetDevice(nullptr);
    RemoveDeviceOption(item->GetPowerTabIndex(), item->GetBindTabIndex());
  }
  std::lock_guard lock(pageListsLock_);
  std::erase(list, page);
}

void DeviceListAndDiscovery::DestroyAllDeviceUIs() {
  // Kind by kind, every model's page: the one made at start and those made
  // when another model of the kind arrived.
  for (const DeviceKindRoute& route : kDeviceKindRoutes) {
    for (size_t entry = 0; entry < Entries().size(); ++entry) {
      const DeviceMatchEntry& row = Entries()[entry];
      if (row.interfaceRole == IFROLE_MAIN && FindKindRoute(row.deviceType) == &route)
        DestroyKindUI(route, static_cast<int>(entry));
    }
  }
}

void DeviceListAndDiscovery::RemoveDeviceOption(int a, int b) {
  const auto [powerSwitch, pages, bar] = FindBarControls(owner_.Skin());
  if (!bar) return;
  const int n = bar->GetCount();
  const int m = powerSwitch ? powerSwitch->GetCount() : 0;
  if (b >= 0 && b < n) {
    HideDeviceOption(b);
    for (int i = 0; i < n; ++i) {
      CDeviceOptionUI* item = DeviceOptionAt(i);
      if (!item) continue;
      const int x = item->GetPowerTabIndex();
      if (x > a && x < m) item->BindPowerTab(item->GetPowerTabLayoutName().str().c_str(), x - 1);
      const int y = item->GetBindTabIndex();
      if (y > b && y < n) item->BindTab(item->GetBindTabLayoutName(), y - 1);
    }
  }
  if (powerSwitch && a >= 0 && a < m) {
    CControlUI* strip = powerSwitch->GetItemAt(a);
    std::erase(powerStrips_, dynamic_cast<CMpDevicePowerUI*>(strip));
    powerSwitch->RemoveAt(a);
  }
  if (b >= 0 && b < n) {
    if (pages && b < pages->GetCount()) {
      // A page that listens to the window's notifications leaves the list
      // before it is deleted: a later notification would reach it otherwise.
      if (auto* listener = dynamic_cast<INotifyUI*>(pages->GetItemAt(b)))
        owner_.Skin().RemoveNotifier(listener);
      pages->RemoveAt(b);
    }
    bar->RemoveAt(b);
  }
}

// ---- Arrival and loss.

LRESULT DeviceListAndDiscovery::OnDeviceArrived(WPARAM wParam, LPARAM) {
  if (wParam >= Entries().size()) return 1;
  const int index = static_cast<int>(wParam);
  const DeviceMatchEntry& entry = Entries()[wParam];
  const DeviceKindRoute* route = FindKindRoute(entry.deviceType);
  int taken = 1;
  if (route) {
    if (!HasDeviceUI(index)) CreateKindUI(*route, index, IFROLE_MAIN);
    if (route->arrivedTrace) DebugOutput(route->arrivedTrace);
    taken = ConnectKind(*route, index);
  }
  owner_.UpdateNoDeviceView();
  return taken;
}

LRESULT DeviceListAndDiscovery::OnDeviceRemoved(WPARAM wParam, LPARAM) {
  if (wParam >= Entries().size()) return 1;
  const DeviceKindRoute* route = FindKindRoute(Entries()[wParam].deviceType);
  if (!route) return 1;
  if (route->removedTrace) DebugOutput(route->removedTrace);
  // A device pulled mid-change keeps what was changed.
  CBasicProfiledata::FlushAllSaves();
  OnKindLost(*route, static_cast<int>(wParam));
  return 1;
}

int DeviceListAndDiscovery::ConnectKind(const DeviceKindRoute& route, int i) {
  const DeviceMatchEntry& entry = Entries()[static_cast<size_t>(i)];
  const int type = entry.deviceType;
  if (entry.interfaceRole == IFROLE_SECONDARY) return AttachSecondaryInterface(i, type);
  if (entry.interfaceRole != IFROLE_MAIN) return 1;
  if (route.receiverType != 0 && HasConnectedPair(i))
    return type == route.cableType ? SwitchLinkMode(i) : 1;
  const DeviceMatchEntry key = PageKey(i);
  CQuillmarUSBDevice* page = FindKindPage(route, key);
  if (!page) return 1;
  CancelLinkQuery(page);
  CHidTransport& transport = page->commandTransport;
  if (transport.IsOpen()) return 1;
  const bool viaReceiver = route.receiverType != 0 && type == route.receiverType;
  CHidDevice& handle = viaReceiver ? transport.receiverInterface : transport.cableInterface;
  bool opened = false;
  {
    std::lock_guard lock(transport.ioLock);
    opened = handle.OpenHidDevice(entry.devicePath, true, true, true, false);
    if (opened) {
      transport.SetOpen(1);
      page->SetConnectionFinished(false);
      if (route.setsLinkMode) transport.SetLinkMode(viaReceiver ? 2 : 1);
      page->SetMatchEntry(key);
    }
  }
  if (!opened) {
    // Not taken: discovery frees the entry and tries again; no dead item
    // shows. Traced once per interface, not on every retry.
    if (tracedOpenFailures_.insert(entry.devicePath).second) {
      DebugOutput("device list: cannot open " + entry.devicePath +
                  " for commands: " + handle.GetLastError() +
                  " (no write access? install packaging/70-tq580.rules and plug the device in "
                  "again)\n");
    }
    return 0;
  }
  tracedOpenFailures_.erase(entry.devicePath);
  int position = -1;
  if (CDeviceOptionUI* item = FindOptionOf(page, &position)) {
    if (!viaReceiver) ShowDeviceOption(position, true, NoOptionVisible());
    item->StartPolling();
  }
  return 1;
}

void DeviceListAndDiscovery::OnKindLost(const DeviceKindRoute& route, int i) {
  const DeviceMatchEntry& entry = Entries()[static_cast<size_t>(i)];
  if (entry.interfaceRole == IFROLE_SECONDARY) {
    DetachSecondaryInterface(i, entry.deviceType);
    return;
  }
  if (entry.interfaceRole != IFROLE_MAIN) return;
  if (route.lostTrace) DebugOutput(route.lostTrace);
  if (route.receiverType != 0 && HasConnectedPair(i)) {
    if (entry.deviceType == route.cableType) SwitchLinkMode(i);
    return;
  }
  if (KindList(route.kind).empty()) return;
  CQuillmarUSBDevice* page = FindKindPage(route, PageKey(i));
  if (!page) return;
  CancelLinkQuery(page);
  owner_.ForgetGameLighting(page);
  // Reads in flight end first, then both handles close under the I/O lock, so
  // no transfer of the light thread or a timer runs on a closed handle.
  page->commandTransport.CloseInterfaces();
  page->SetConnectionFinished(false);
  if (CDeviceOptionUI* item = FindOptionOf(page)) HideDeviceOption(item->GetBindTabIndex());
}

// ---- Cable and receiver.

int DeviceListAndDiscovery::SwitchLinkMode(int i) {
  if (i < 0 || static_cast<size_t>(i) >= Entries().size()) return 1;
  const DeviceMatchEntry& entry = Entries()[static_cast<size_t>(i)];
  if (!entry.hasPair || entry.pairIndex >= Entries().size()) return 1;
  const DeviceMatchEntry& pair = Entries()[entry.pairIndex];
  CDeviceOptionUI* item = nullptr;
  int position = -1;
  const int count = DeviceOptionCount();
  for (int n = 0; n < count && !item; ++n) {
    CDeviceOptionUI* candidate = DeviceOptionAt(n);
    if (!candidate || !candidate->GetDevice()) continue;
    const DeviceMatchEntry match = candidate->GetDevice()->GetMatchEntry();
    if (match.Matches(entry) || match.Matches(pair)) {
      item = candidate;
      position = n;
    }
  }
  if (!item) return 1;
  CQuillmarUSBDevice* page = item->GetDevice();
  CancelLinkQuery(page);
  CHidTransport& transport = page->commandTransport;
  const bool toCable = transport.linkMode.load() == 1;
  const std::string path = toCable ? entry.devicePath : pair.devicePath;
  CHidDevice& handle = toCable ? transport.cableInterface : transport.receiverInterface;
  transport.SetOpen(0);
  handle.CancelTransfers();
  bool opened = false;
  {
    std::lock_guard lock(transport.ioLock);
    handle.CloseHidDevice();
    opened = handle.OpenHidDevice(path, true, true, true, false);
  }
  if (!opened) {
    // The claim goes back to discovery, which offers the interface again on
    // its retry period; kept, it would hold until a replug. Traced once per
    // interface, as a refused connect is.
    if (tracedOpenFailures_.insert(path).second) {
      DebugOutput("device list: cannot open " + path +
                  " for the link switch: " + handle.GetLastError() + "\n");
    }
    discovery_.GiveBackDeviceEntry(toCable ? i : static_cast<int>(entry.pairIndex));
    HideDeviceOption(position);
    return 0;
  }
  tracedOpenFailures_.erase(path);
  transport.SetOpen(1);
  if (!toCable) {
    transport.SetLinkMode(2);
    if (page->GetHasPowerStatus()) {
      // The receiver may need a moment to find its device: asked again every
      // 50 ms from a timer, so the window keeps answering meanwhile.
      const int kind = page->GetKindIndex();
      if (kind >= 0 && static_cast<size_t>(kind) < linkQueries_.size()) {
        linkQueries_[static_cast<size_t>(kind)] = {page, 0};
        OnLinkQueryTimer(kind);
        return 1;
      }
    }
    FinishReceiverSwitch(page);
    return 1;
  }
  transport.SetLinkMode(1);
  item->StartPolling();
  ::SendMessage(owner_.OwnerHandle(), UWM_LINK_SWITCHED_MSG, static_cast<WPARAM>(position), 1);
  owner_.CloseSettingsWindow();
  if (page->GetHasPowerStatus()) page->ReadDeviceStatus();
  return 1;
}

bool DeviceListAndDiscovery::OnTimer(UINT id) {
  if (id < TIMER_LINK_QUERY_FIRST || id - TIMER_LINK_QUERY_FIRST >= linkQueries_.size())
    return false;
  OnLinkQueryTimer(static_cast<int>(id - TIMER_LINK_QUERY_FIRST));
  return true;
}

void DeviceListAndDiscovery::OnLinkQueryTimer(int kind) {
  LinkQuery& query = linkQueries_[static_cast<size_t>(kind)];
  owner_.StopTimer(TIMER_LINK_QUERY_FIRST + static_cast<UINT>(kind));
  if (!query.page) return;
  ++query.attempts;
  if (!query.page->commandTransport.QueryLink() && query.attempts < kLinkQueryAttempts) {
    DebugOutput("获取2.4G模式失败");
    owner_.StartTimer(TIMER_LINK_QUERY_FIRST + static_cast<UINT>(kind), kLinkQueryRetryMs);
    return;
  }
  CQuillmarUSBDevice* page = query.page;
  query = {};
  DebugOutput("获取2");
  page->ReadDeviceStatus();
  FinishReceiverSwitch(page);
}

void DeviceListAndDiscovery::FinishReceiverSwitch(CQuillmarUSBDevice* page) {
  CDeviceOptionUI* item = FindOptionOf(page);
  if (!item) return;
  // The connection's reads run inside the session begun here; it ends after
  // them, so the device is not left waiting in a session.
  CHidTransport& transport = page->commandTransport;
  transport.BeginSession();
  item->StartLinkCheckTimer(CDeviceOptionUI::kFirstLinkCheckMs);
  page->OnDeviceConnected();
  transport.EndSession();
  page->SetConnectionFinished(true);
  owner_.CloseSettingsWindow();
}

void DeviceListAndDiscovery::FinishConnection(CQuillmarUSBDevice* page) {
  if (!page || !page->commandTransport.IsOpen()) return;
  if (CDeviceOptionUI* item = FindOptionOf(page)) item->ConnectNow();
}

void DeviceListAndDiscovery::CancelLinkQuery(CQuillmarUSBDevice* page) {
  for (size_t kind = 0; kind < linkQueries_.size(); ++kind) {
    if (linkQueries_[kind].page != page) continue;
    linkQueries_[kind] = {};
    owner_.StopTimer(TIMER_LINK_QUERY_FIRST + static_cast<UINT>(kind));
  }
}

void DeviceListAndDiscovery::OnLinkSwitched(WPARAM position, LPARAM state) {
  // Senders name the item's own position: a kind may have a page per model.
  const int w =
      position < static_cast<WPARAM>(DeviceOptionCount()) ? static_cast<int>(position) : -1;
  if (state == 0) {
    HideDeviceOption(w);
    DebugOutput("2.4gcesvdfherhue 1");
  } else if (state == 1) {
    CDeviceOptionUI* item = DeviceOptionAt(w);
    if (item && !item->IsOptionVisible()) ShowDeviceOption(w, true, NoOptionVisible());
  }
}

// ---- Notification interfaces.

int DeviceListAndDiscovery::AttachSecondaryInterface(int i, int type) {
  if (i < 0 || static_cast<size_t>(i) >= Entries().size()) return 1;
  const DeviceKindRoute* route = FindKindRoute(type);
  if (!route) return 1;
  const DeviceMatchEntry& entry = Entries()[static_cast<size_t>(i)];
  const bool viaReceiver = route->receiverType != 0 && type == route->receiverType;
  const DeviceMatchEntry key = PageKey(i);
  int opened = 0;
  for (CQuillmarUSBDevice* page : KindList(route->kind)) {
    if (!OwnsInterface(page->GetMatchEntry(), key)) continue;
    CHidTransport& notify = page->notifyTransport;
    if (route->secondaryOnAll) {
      if (viaReceiver ? notify.linkMode.load() != 0 : notify.IsOpen()) continue;
      page->OpenNotificationInterface(entry.devicePath, type);
      opened |= viaReceiver ? notify.linkMode.load() != 0 : notify.IsOpen();
    } else {
      if (!notify.IsOpen()) page->OpenNotificationInterface(entry.devicePath);
      opened |= notify.IsOpen();
      break;
    }
  }
  return opened;
}

void DeviceListAndDiscovery::DetachSecondaryInterface(int i, int type) {
  if (i < 0 || static_cast<size_t>(i) >= Entries().size()) return;
  const DeviceKindRoute* route = FindKindRoute(type);
  if (!route) return;
  const bool viaReceiver = route->receiverType != 0 && type == route->receiverType;
  const DeviceMatchEntry key = PageKey(i);
  for (CQuillmarUSBDevice* page : KindList(route->kind)) {
    if (!OwnsInterface(page->GetMatchEntry(), key)) continue;
    CHidTransport& notify = page->notifyTransport;
    if (viaReceiver ? notify.linkMode.load() == 0 : !notify.IsOpen()) continue;
    if (route->secondaryOnAll) {
      page->CloseNotificationInterface(type);
    } else {
      page->CloseNotificationInterface();
      break;
    }
  }
}

// ---- Device-bar selection.

CQuillmarUSBDevice* DeviceListAndDiscovery::GetSelectedDevice() {
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    if (item && item->IsOptionVisible() && item->IsDeviceSelected()) return item->GetDevice();
  }
  return nullptr;
}

bool DeviceListAndDiscovery::FindVisibleDeviceOptions(int& first, int& count) {
  first = -1;
  count = 0;
  const int items = DeviceOptionCount();
  for (int i = 0; i < items; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    if (!item || !item->IsOptionVisible()) continue;
    if (first < 0) first = i;
    ++count;
  }
  return count > 0;
}

bool DeviceListAndDiscovery::FindVisibleDeviceOptions() {
  int first = -1, count = 0;
  return FindVisibleDeviceOptions(first, count);
}

void DeviceListAndDiscovery::ShowDeviceOption(int position, bool visible, bool select) {
  if (CDeviceOptionUI* item = DeviceOptionAt(position)) {
    item->SetVisible(visible);
    if (select) {
      auto* pages =
          dynamic_cast<CTabLayoutUI*>(owner_.Skin().FindControl(item->GetBindTabLayoutName()));
      CTabLayoutUI* strips = FindPowerStrips(owner_.Skin(), *item);
      if (!pages || item->GetBindTabIndex() < 0 || !strips) return;
      pages->SelectItem(item->GetBindTabIndex());
      ShowPowerStrip(*strips, *item);
    }
    item->SetDeviceSelected(select);
  }
  int visibleCount = 0, synchroCount = 0;
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    if (!item || !item->IsOptionVisible()) continue;
    ++visibleCount;
    if (item->IsSynchroSelected()) ++synchroCount;
  }
  owner_.ShowNoDeviceView(visibleCount == 0);
  if (visibleCount == 0) {
    for (const char* name : {skin::main_xml::device_power_switch, skin::main_xml::device_switch})
      if (auto* tabs = dynamic_cast<CTabLayoutUI*>(owner_.Skin().FindControl(name)))
        tabs->SelectItem(0);
  }
  owner_.SetSynchroModeOnAllDevices(visibleCount >= 2);
  if (synchroCount < 2) {
    for (int i = 0; i < count; ++i)
      if (CDeviceOptionUI* item = DeviceOptionAt(i)) item->SetSynchroSelected(false);
  }
}

void DeviceListAndDiscovery::HideDeviceOption(int position) {
  CDeviceOptionUI* item = DeviceOptionAt(position);
  if (!item) return;
  int other = -1;
  if (item->IsOptionVisible() && item->IsDeviceSelected()) {
    owner_.CloseChildWindows();
    if (!owner_.IsDeviceSwitchingEnabled()) {
      ::SendMessage(owner_.OwnerHandle(), UWM_HOOK_CONTROL_MSG, 0, 0);
      owner_.SetDeviceSwitchingEnabled(true, true);
    }
    const int count = DeviceOptionCount();
    for (int i = 0; i < count && other < 0; ++i) {
      CDeviceOptionUI* candidate = DeviceOptionAt(i);
      if (i != position && candidate && candidate->IsOptionVisible()) other = i;
    }
  }
  ShowDeviceOption(position, false, false);
  if (other >= 0) ShowDeviceOption(other, true, true);
}

void DeviceListAndDiscovery::SelectPreviousDevice() {
  int previous = -1;
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    if (!item || !item->IsOptionVisible()) continue;
    if (item->IsDeviceSelected()) {
      if (previous >= 0) ShowDeviceOption(previous, true, true);
      return;
    }
    previous = i;
  }
}

void DeviceListAndDiscovery::SelectNextDevice() {
  bool passedSelected = false;
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    if (!item) continue;
    if (passedSelected && item->IsOptionVisible()) {
      ShowDeviceOption(i, true, true);
      return;
    }
    if (item->IsOptionVisible() && item->IsDeviceSelected()) passedSelected = true;
  }
}

void DeviceListAndDiscovery::OnDeviceOptionSelected() {
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    if (!item || !item->IsDeviceSelected()) continue;
    if (i != selectedPosition_) owner_.EndMacroRecordingOnLeave(item);
    selectedPosition_ = i;
    selectedKeyboard_ = i - static_cast<int>(mice_.size());
    selectedMouse_ = i - static_cast<int>(keyboards_.size());
    selectedType_ = item->GetDeviceType();
    selectedSubType_ = item->GetDeviceSubType();
    if (CTabLayoutUI* strips = FindPowerStrips(owner_.Skin(), *item))
      ShowPowerStrip(*strips, *item);
    // Another device's preview may be looked at now: its frames at once.
    PreviewClock::Wake();
    return;
  }
}

std::vector<DeviceVersionSource> DeviceListAndDiscovery::GetDeviceVersionSources() {
  std::vector<DeviceVersionSource> sources;
  const int count = DeviceOptionCount();
  for (int i = 0; i < count; ++i) {
    CDeviceOptionUI* item = DeviceOptionAt(i);
    CQuillmarUSBDevice* page = item ? item->GetDevice() : nullptr;
    if (!page) {
      sources.push_back({});
      continue;
    }
    sources.push_back({page->GetKindIndex(), &page->commandTransport, item->IsOptionVisible()});
  }
  return sources;
}

// ---- Flags every lit page follows (headsets are left out).

void DeviceListAndDiscovery::SetFlagOnLightPages(void (CQuillmarUSBDevice::*set)(int), int flag) {
  for (auto* list : {&mice_, &mousePads_, &keyboards_})
    for (CQuillmarUSBDevice* page : *list) (page->*set)(flag);
}

void DeviceListAndDiscovery::SetControlLightOnLightPages(int flag) {
  SetFlagOnLightPages(&CQuillmarUSBDevice::SetControlLightFlag, flag);
}

void DeviceListAndDiscovery::SetPointerOverWindowOnLightPages(int pointer) {
  SetFlagOnLightPages(&CQuillmarUSBDevice::SetPointerOverWindow, pointer);
  // A preview looked at again gets its frames at once, not at the idle pace.
  if (pointer != 0) PreviewClock::Wake();
}

void DeviceListAndDiscovery::SetStatusPollPausedOnAllPages(int paused) {
  for (int kind = 0; kind < static_cast<int>(kDeviceKindCount); ++kind)
    for (CQuillmarUSBDevice* page : KindList(kind)) page->SetStatusPollPaused(paused);
}
