#include <string>

#include "device/CQuillmarUSBDevice.h"
#include "device/DeviceOptionTimers.h"
#include "device/notify/LastSyncRequest.h"
#include "dui/core/CPaintManagerUI.h"
#include "dui/core/UIScheduler.h"
#include "platform/trace/DebugOutput.h"

CQuillmarUSBDevice::NotifyLink CQuillmarUSBDevice::FindNotifyLink(int linkType) {
  const NotifyKindRow* kind = FindNotifyKind(deviceType);
  if (kind == nullptr || linkType == 0) return {};
  if (linkType == kind->cableType) {
    return {&notifyTransport.cableInterface,
            &notifyTransport.open,
            &notifyTransport.ioLock,
            &cableReader_,
            kind->cableReader,
            kind};
  }
  if (linkType == kind->receiverType) {
    return {&notifyTransport.receiverInterface,
            &notifyTransport.linkMode,
            &notifyTransport.auxLock,
            &receiverReader_,
            kind->receiverReader,
            kind};
  }
  return {};
}

void CQuillmarUSBDevice::OpenLink(const NotifyLink& link, const std::string& path) {
  // One reader per link: the old one ends before its interface is replaced.
  link.reader->Stop();
  std::lock_guard lock(*link.lock);
  link.device->CloseHidDevice();
  const bool opened = link.device->OpenHidDevice(path, true, true, true, false);
  link.reader->TakeLinkCancelled();  // a fresh interface
  // A failed open leaves the link closed, whatever it was before.
  *link.open = opened ? 1 : 0;
  if (!opened) {
    DebugOutput("notification interface " + path + " not opened: " + link.device->GetLastError() +
                "\n");
  }
}

void CQuillmarUSBDevice::StartReader(const NotifyLink& link) {
  link.reader->Stop();
  // A stop ends the interface's transfers for good; an open link is opened
  // again for the new reader.
  if (link.reader->TakeLinkCancelled() && *link.open != 0) {
    std::lock_guard lock(*link.lock);
    if (!link.device->OpenPath()) *link.open = 0;
  }
  // Made here, on the UI thread, before a reader may post to it.
  DuiLib::IUIScheduler* scheduler = &DuiLib::CurrentUIScheduler();
  std::weak_ptr<void> alive = GetLifetimeToken();
  const uint32_t resyncDelayMs = link.kind->resyncDelayMs;
  auto deliver = [this, scheduler, alive, resyncDelayMs](NotifyAction action, uint16_t code) {
    if (action == NotifyAction::Resync || action == NotifyAction::ResyncWithProfile) {
      if (action == NotifyAction::ResyncWithProfile) lastSyncRequest = 0x402;
      DebugOutput("接收到自动添加设备的同步信息要求");
    }
    // In arrival order on the UI thread; dropped once the page is gone.
    scheduler->Post([this, alive, action, code, resyncDelayMs] {
      if (alive.lock()) HandleNotification(action, code, resyncDelayMs);
    });
  };
  link.reader->Start({link.device, link.open}, link.column, link.kind->exitLine, std::move(deliver),
                     link.kind->stopBoundMs);
}

void CQuillmarUSBDevice::HandleNotification(NotifyAction action, uint16_t code,
                                            uint32_t resyncDelayMs) {
  switch (action) {
    case NotifyAction::Resync:
    case NotifyAction::ResyncWithProfile: {
      DuiLib::CPaintManagerUI* manager = deviceOption ? deviceOption->GetManager() : nullptr;
      if (manager == nullptr) {
        DebugOutput("resync request before the device's tab button exists: not armed\n");
        return;
      }
      manager->SetTimer(deviceOption, TIMER_RESYNC_FROM_DEVICE, resyncDelayMs);
      return;
    }
    case NotifyAction::MouseLight:
      OnMouseLightEvent();
      return;
    case NotifyAction::KeyPress:
      OnDeviceKeyEvent(code - 0x500, 1);
      return;
    case NotifyAction::KeyRelease:
      OnDeviceKeyEvent(code - 0x600, 2);
      return;
    case NotifyAction::Profile:
      OnProfileNotification(code);
      return;
    case NotifyAction::None:
      return;
  }
}

void CQuillmarUSBDevice::OpenNotificationInterface(const std::string& path, int linkType) {
  const NotifyLink link = FindNotifyLink(linkType);
  if (link.device == nullptr) return;
  OpenLink(link, path);
  StartReader(link);
}

void CQuillmarUSBDevice::OpenNotificationInterface(const std::string& path) {
  const NotifyKindRow* kind = FindNotifyKind(deviceType);
  if (kind == nullptr) return;
  const NotifyLink link = FindNotifyLink(kind->cableType);
  if (*link.open != 0) return;
  OpenLink(link, path);
  StartReader(link);  // also after a failed open: it waits for its stop
}

void CQuillmarUSBDevice::CloseNotificationInterface(int linkType) {
  const NotifyLink link = FindNotifyLink(linkType);
  if (link.device == nullptr || *link.open == 0) return;
  link.reader->Stop();
  std::lock_guard lock(*link.lock);
  *link.open = 0;
  link.device->CloseHidDevice();
}

void CQuillmarUSBDevice::CloseNotificationInterface() {
  if (const NotifyKindRow* kind = FindNotifyKind(deviceType)) {
    CloseNotificationInterface(kind->cableType);
  }
}

void CQuillmarUSBDevice::ReopenNotificationInterface(const std::string& path, int linkType) {
  CloseNotificationInterface(linkType);
  OpenNotificationInterface(path, linkType);
}

void CQuillmarUSBDevice::StartNotificationThread(int linkType) {
  const NotifyLink link = FindNotifyLink(linkType);
  if (link.device != nullptr) StartReader(link);
}

void CQuillmarUSBDevice::StartNotificationThread() {
  if (const NotifyKindRow* kind = FindNotifyKind(deviceType))
    StartNotificationThread(kind->cableType);
}

void CQuillmarUSBDevice::StopNotificationThread(int linkType) {
  const NotifyLink link = FindNotifyLink(linkType);
  if (link.device != nullptr) link.reader->Stop();
}

void CQuillmarUSBDevice::StopNotificationThread() {
  if (const NotifyKindRow* kind = FindNotifyKind(deviceType))
    StopNotificationThread(kind->cableType);
}

void CQuillmarUSBDevice::StopNotificationReaders() {
  cableReader_.Stop();
  receiverReader_.Stop();
}

void CQuillmarUSBDevice::OnProfileNotification(uint16_t code) {
  if (!commandTransport.IsOpen()) return;
  const int high = code >> 8;
  if (high != 0x10 && high != 0x11) return;
  StoreHardwareProfile(code & 0x0F, high == 0x11 ? (code >> 4) & 0x0F : -1);
  RefreshPage();
}
