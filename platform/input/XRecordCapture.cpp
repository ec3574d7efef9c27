#include "platform/input/XRecordCapture.h"

// Qt first: X's headers define macros (KeyPress, None) that Qt's own use.
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/input/InputEventFilter.h"
#include "platform/input/KeyboardGrab.h"
#include "platform/input/MouseButtonTable.h"
#include "platform/input/RecordQueue.h"
#include "platform/input/X11Connection.h"
#include "platform/trace/DebugOutput.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

namespace platform::input {
namespace {

void TraceOnce(std::atomic<bool>& traced, const std::string& text) {
  if (!traced.exchange(true)) DebugOutput(text);
}

std::atomic<bool> g_keycodesTraced{false};

// A key or button event as the server sends it (32 bytes): type, detail,
// sequence, time, root, event and child windows, root x and y, event x and y,
// modifier state. Recorded data comes in this client's byte order.
constexpr size_t kWireEventBytes = 32;
constexpr size_t kWireTime = 4;
constexpr size_t kWireRootX = 20;
constexpr size_t kWireRootY = 22;
constexpr size_t kWireState = 28;

template <typename T>
T Wire(const unsigned char* event, size_t offset) {
  T value;
  std::memcpy(&value, event + offset, sizeof value);
  return value;
}

// True when the server numbers keys as evdev does (+8), the only set whose
// keys are known here.
bool HasEvdevKeycodes(Display* display, std::string* name) {
  XkbDescPtr xkb = XkbAllocKeyboard();
  if (!xkb) return false;
  bool evdev = false;
  if (XkbGetNames(display, XkbKeycodesNameMask, xkb) == Success && xkb->names &&
      xkb->names->keycodes) {
    if (char* text = XGetAtomName(display, xkb->names->keycodes)) {
      *name = text;
      evdev = name->rfind("evdev", 0) == 0;
      XFree(text);
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
  return evdev;
}

}  // namespace

struct XRecordCapture::State {
  std::string displayName;
  X11Connection control;
  X11Connection data;
  XRecordContext context = 0;
  bool enabled = false;
  bool evdevKeycodes = true;
  double pixelRatio = 1.0;
  QSocketNotifier* notifier = nullptr;
  RecordQueue queue;
  KeyboardSink keyboard;
  MouseSink mouse;
  bool running = false;
  KeyboardGrab grab;
  std::unique_ptr<InputEventFilter> filter;

  ~State() { Close(); }

  static void Intercept(XPointer closure, XRecordInterceptData* data);
  void OnDeviceEvent(const unsigned char* event);
  bool Enable();
  void OnReadable();
  void Deliver();
  bool Halt();
  void Close();
};

void XRecordCapture::State::Intercept(XPointer closure, XRecordInterceptData* data) {
  auto* state = reinterpret_cast<State*>(closure);
  if (data->category == XRecordFromServer && data->data && data->data_len * 4 >= kWireEventBytes)
    state->OnDeviceEvent(data->data);
  XRecordFreeData(data);
}

// Only queued here: Xlib is inside its reply processing, and a handler must
// never run there.
void XRecordCapture::State::OnDeviceEvent(const unsigned char* event) {
  const int type = event[0] & 0x7F;
  const uint32_t detail = event[1];
  const uint32_t time = Wire<uint32_t>(event, kWireTime);
  const unsigned state = Wire<uint16_t>(event, kWireState);
  if (type == KeyPress || type == KeyRelease) {
    if (!keyboard) return;
    const uint32_t evdev =
        evdevKeycodes && detail >= kX11KeycodeOffset ? detail - kX11KeycodeOffset : 0;
    queue.Push(BuildKeyRecord(evdev, type == KeyPress, state & Mod1Mask, state & ControlMask, time));
  } else if (type == ButtonPress || type == ButtonRelease) {
    if (!mouse) return;
    const auto message = TranslateButton(detail, type == ButtonPress);
    if (!message) return;
    CapturedButton button;
    button.message = message->message;
    button.record.pt.x = static_cast<int32_t>(std::lround(Wire<int16_t>(event, kWireRootX) / pixelRatio));
    button.record.pt.y = static_cast<int32_t>(std::lround(Wire<int16_t>(event, kWireRootY) / pixelRatio));
    button.record.mouseData = message->mouseData;
    queue.Push(button);
  }
}

bool XRecordCapture::State::Enable() {
  if (enabled) return true;
  if (!data.display() || data.IsLost()) return false;
  if (!XRecordEnableContextAsync(data.display(), context, &State::Intercept,
                                 reinterpret_cast<XPointer>(this)))
    return false;
  XFlush(data.display());
  enabled = true;
  notifier = new QSocketNotifier(data.fd(), QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [this] { OnReadable(); });
  return true;
}

void XRecordCapture::State::OnReadable() {
  if (!data.display()) return;
  if (!data.IsLost()) XRecordProcessReplies(data.display());
  if (data.IsLost()) {
    Halt();
    return;
  }
  Deliver();
}

void XRecordCapture::State::Deliver() {
  queue.Drain(keyboard, mouse, [this] { return running; },
              [this](const CapturedKey& key) { grab.Acknowledge(key.record.time); });
}

bool XRecordCapture::State::Halt() {
  const bool wasKeyboard = static_cast<bool>(keyboard);
  running = false;
  keyboard = nullptr;
  mouse = nullptr;
  queue.Clear();
  grab.Stop();
  filter.reset();
  Close();
  return wasKeyboard;
}

void XRecordCapture::State::Close() {
  if (notifier) {
    // This may run inside the notifier's own signal.
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
  }
  if (context && control.display() && !control.IsLost()) {
    if (enabled) XRecordDisableContext(control.display(), context);
    XRecordFreeContext(control.display(), context);
    XSync(control.display(), False);
  }
  context = 0;
  enabled = false;
  data.Close();
  control.Close();
}

std::unique_ptr<XRecordCapture> XRecordCapture::Open(const std::string& displayName,
                                                     std::string* reason) {
  auto state = std::make_unique<State>();
  state->displayName = displayName;
  if (!state->control.Open(displayName, reason)) return nullptr;
  Display* control = state->control.display();
  int major = 0;
  int minor = 0;
  if (!XRecordQueryVersion(control, &major, &minor)) {
    if (reason) *reason = "the X server has no RECORD extension";
    return nullptr;
  }
  std::string keycodes;
  state->evdevKeycodes = HasEvdevKeycodes(control, &keycodes);
  if (!state->evdevKeycodes)
    TraceOnce(g_keycodesTraced, "input capture: the X server's keycodes (" + keycodes +
                                    ") are not evdev keycodes; keys are reported unrecognised\n");

  XRecordRange* range = XRecordAllocRange();
  if (!range) {
    if (reason) *reason = "no memory for a recording range";
    return nullptr;
  }
  range->device_events.first = KeyPress;
  range->device_events.last = ButtonRelease;  // no motion
  XRecordClientSpec clients = XRecordAllClients;
  state->context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
  XFree(range);
  if (!state->context || state->control.SyncAndTakeError() != Success) {
    state->context = 0;
    if (reason) *reason = "the X server refused a recording context";
    return nullptr;
  }
  if (!state->data.Open(displayName, reason)) return nullptr;
  // Enabled at once, so a server that will not record leaves the choice to
  // the fallback; events before a sink is set are dropped.
  if (!state->Enable()) {
    if (reason) *reason = "the X server did not start the recording";
    return nullptr;
  }
  if (QGuiApplication::platformName() == "xcb")
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      state->pixelRatio = screen->devicePixelRatio();
  return std::unique_ptr<XRecordCapture>(new XRecordCapture(std::move(state)));
}

XRecordCapture::XRecordCapture(std::unique_ptr<State> state) : state_(std::move(state)) {}

XRecordCapture::~XRecordCapture() { Stop(); }

bool XRecordCapture::StartKeyboard(KeyboardSink sink) {
  State& s = *state_;
  if (!s.context || !s.Enable()) return false;
  s.keyboard = std::move(sink);
  s.running = true;
  if (!s.filter) s.filter = std::make_unique<InputEventFilter>();
  s.filter->SetTakeKeys(true);  // also when the grab fails below
  std::string reason;
  if (!s.grab.Start(s.displayName, &reason))
    DebugOutput("input capture: the keyboard grab failed (" + reason +
                "); keys are reported but other programs still get them\n");
  return true;
}

bool XRecordCapture::StartMouse(MouseSink sink) {
  State& s = *state_;
  if (!s.context || !s.Enable()) return false;
  s.mouse = std::move(sink);
  s.running = true;
  return true;
}

bool XRecordCapture::Stop() { return state_->Halt(); }

bool XRecordCapture::IsKeyboardGrabbed() const { return state_->grab.IsGrabbed(); }

}  // namespace platform::input
