#include "platform/desktop/PowerEvents.h"

#include <QtCore/QObject>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusReply>
#include <QtDBus/QDBusUnixFileDescriptor>

#include <atomic>

#include "platform/message/MessageQueue.h"
#include "platform/message/WindowMessages.h"
#include "platform/trace/DebugOutput.h"

namespace platform {
namespace {

constexpr char kLogin1Service[] = "org.freedesktop.login1";
constexpr char kLogin1Path[] = "/org/freedesktop/login1";
constexpr char kLogin1Manager[] = "org.freedesktop.login1.Manager";

std::atomic<bool> g_reportedMissing{false};

void TraceMissingOnce(const char* why) {
  if (!g_reportedMissing.exchange(true))
    DebugOutput(std::string("power: no power events (") + why + ")\n");
}

}  // namespace

class PowerSignalReceiver final : public QObject {
  Q_OBJECT

 public:
  explicit PowerSignalReceiver(PowerEvents* owner) : owner_(owner) {}

 public slots:
  void PrepareForSleep(bool suspending) { owner_->OnPrepareForSleep(suspending); }

 private:
  PowerEvents* owner_;
};

struct PowerEvents::State {
  HWND hwnd = nullptr;
  std::unique_ptr<PowerSignalReceiver> receiver;
  QDBusUnixFileDescriptor inhibitor;
  bool connected = false;

  void TakeInhibitor() {
    QDBusConnection bus = QDBusConnection::systemBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kLogin1Service, kLogin1Path, kLogin1Manager,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("TQ580")
         << QStringLiteral("Device lighting is switched off before sleep")
         << QStringLiteral("delay");
    QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, 2000);
    if (reply.isValid())
      inhibitor = reply.value();
    else
      DebugOutput("power: no sleep inhibitor: " + reply.error().message().toStdString() + "\n");
  }
};

PowerEvents::PowerEvents() : state_(std::make_unique<State>()) {}

PowerEvents::~PowerEvents() { Stop(); }

bool PowerEvents::Start(HWND hwnd) {
  Stop();
  state_->hwnd = hwnd;
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    TraceMissingOnce("no system bus");
    return false;
  }
  state_->receiver = std::make_unique<PowerSignalReceiver>(this);
  if (!bus.connect(kLogin1Service, kLogin1Path, kLogin1Manager, QStringLiteral("PrepareForSleep"),
                   state_->receiver.get(), SLOT(PrepareForSleep(bool)))) {
    TraceMissingOnce("cannot listen to logind");
    state_->receiver.reset();
    return false;
  }
  state_->connected = true;
  state_->TakeInhibitor();
  return true;
}

void PowerEvents::Stop() {
  if (state_->connected) {
    QDBusConnection::systemBus().disconnect(kLogin1Service, kLogin1Path, kLogin1Manager,
                                            QStringLiteral("PrepareForSleep"),
                                            state_->receiver.get(), SLOT(PrepareForSleep(bool)));
    state_->connected = false;
  }
  state_->receiver.reset();
  state_->inhibitor = QDBusUnixFileDescriptor();
  state_->hwnd = nullptr;
}

void PowerEvents::OnPrepareForSleep(bool suspending) {
  if (suspending) {
    if (state_->hwnd) ::SendMessage(state_->hwnd, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    // Handled: let the system sleep.
    state_->inhibitor = QDBusUnixFileDescriptor();
  } else {
    if (state_->connected && !state_->inhibitor.isValid()) state_->TakeInhibitor();
    if (state_->hwnd) ::SendMessage(state_->hwnd, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
  }
}

bool PowerEvents::HoldsInhibitor() const { return state_->inhibitor.isValid(); }

}  // namespace platform

#include "PowerEvents.moc"
