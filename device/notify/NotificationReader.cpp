#include "device/notify/NotificationReader.h"

#include <algorithm>
#include <vector>

#include "device/CHidDevice.h"
#include "platform/trace/DebugOutput.h"

NotificationReader::~NotificationReader() { Stop(); }

void NotificationReader::Start(Link link, NotifyReaderColumn column, const char* exitLine,
                               Deliver deliver, uint32_t stopBoundMs) {
  Stop();
  link_ = link;
  stopBoundMs_ = stopBoundMs;
  stop_ = std::make_unique<platform::Event>(true);
  platform::Event* stop = stop_.get();
  thread_.Start(
      "notify-reader",
      [link, column, exitLine, deliver = std::move(deliver), stop] {
        Run(link, column, exitLine, deliver, *stop);
      },
      stop);
}

void NotificationReader::Stop() {
  if (!stop_) return;
  stop_->Set();
  // The read blocks without a time-out; ending it is what makes the stop prompt.
  if (link_.device != nullptr) {
    link_.device->CancelTransfers();
    linkCancelled_ = true;
  }
  const bool inBound = thread_.JoinFor(stopBoundMs_);
  DebugOutput(inBound ? "线程退出：：对象处于激发状态\n"
                      : "线程退出：：对象处于非激发状态，超时\n");
  stop_.reset();
  link_ = Link{};
}

int NotificationReader::DecodeCode(CHidDevice& device, const uint8_t* report, uint32_t length) {
  HidDataItem* items = device.GetInputItems();
  const uint32_t count = device.GetInputItemCount();
  if (length == 0 || !CHidDevice::ParseInputUsages(report, length, HidReportType::Input, items,
                                                   count, device.GetPreparsedData())) {
    return -1;
  }
  // Value items carry no usage list; an interface without buttons has no code.
  for (uint32_t i = 0; i < count; ++i) {
    const HidDataItem& item = items[i];
    if (item.isButton && item.reportId == report[0] && item.hasData && !item.usages.empty()) {
      return item.usages[0];
    }
  }
  return -1;
}

void NotificationReader::Run(Link link, NotifyReaderColumn column, const char* exitLine,
                             const Deliver& deliver, platform::Event& stop) {
  std::vector<uint8_t> report;
  while (!stop.IsSet()) {
    if (link.open->load() == 0) {
      stop.Wait();  // a link that opens later gets a reader of its own
      break;
    }
    report.assign(std::max<size_t>(link.device->GetInputReportLength(), 1), 0);
    uint32_t received = 0;
    if (!link.device->ReadReport(report.data(), static_cast<uint32_t>(report.size()), &received,
                                 HID_INFINITE)) {
      if (!stop.IsSet()) stop.Wait();  // unplugged: the shell closes or reopens the link
      break;
    }
    const int code = DecodeCode(*link.device, report.data(), received);
    if (code < 0) continue;
    DebugOutput("接收到自动添加设备的同步信息要求  TEST");
    const NotifyAction action = NotifyActionFor(static_cast<uint16_t>(code), column);
    if (action != NotifyAction::None) deliver(action, static_cast<uint16_t>(code));
  }
  DebugOutput(exitLine);
}
