#include "tests/app/SecondXClient.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

struct SecondXClient::State {
  Display* display = nullptr;
  Window window = 0;
};

SecondXClient::SecondXClient() : state_(std::make_unique<State>()) {
  state_->display = XOpenDisplay(nullptr);
  if (!state_->display) return;
  Display* d = state_->display;
  state_->window = XCreateSimpleWindow(d, DefaultRootWindow(d), 1500, 100, 200, 200, 0, 0, 0);
  XSelectInput(d, state_->window, KeyPressMask | StructureNotifyMask);
  XMapWindow(d, state_->window);
  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == MapNotify) break;
  }
}

SecondXClient::~SecondXClient() {
  if (state_->display) XCloseDisplay(state_->display);
}

bool SecondXClient::IsOpen() const { return state_->display != nullptr; }

void SecondXClient::Focus() {
  XSetInputFocus(state_->display, state_->window, RevertToParent, CurrentTime);
  XSync(state_->display, False);
}

int SecondXClient::TakeKeyPresses(int waitMs) {
  Display* d = state_->display;
  int presses = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    while (XPending(d) > 0) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type == KeyPress) ++presses;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return presses;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

unsigned SecondXClient::LockedModifiers() {
  XkbStateRec state{};
  XkbGetState(state_->display, XkbUseCoreKbd, &state);
  return state.locked_mods;
}

bool SecondXClient::GrabKeyboard() {
  const int status = XGrabKeyboard(state_->display, state_->window, False, GrabModeAsync,
                                   GrabModeAsync, CurrentTime);
  XSync(state_->display, False);
  return status == GrabSuccess;
}

void SecondXClient::UngrabKeyboard() {
  XUngrabKeyboard(state_->display, CurrentTime);
  XSync(state_->display, False);
}

bool CanConnectToDisplay(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}
