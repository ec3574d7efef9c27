#pragma once

#include <memory>
#include <string>

// Another program on the same X server: one small window of its own
// connection, which the test gives the input focus and asks what keys it got.
class SecondXClient {
 public:
  SecondXClient();
  ~SecondXClient();
  SecondXClient(const SecondXClient&) = delete;
  SecondXClient& operator=(const SecondXClient&) = delete;

  bool IsOpen() const;
  // Makes its window the one that gets keys (there is no window manager).
  void Focus();
  // Waits up to waitMs for key presses to arrive and returns how many came
  // since the last call.
  int TakeKeyPresses(int waitMs);
  // Takes the keyboard for itself (true when the server granted it), as a
  // game or a screen locker may; and gives it back.
  bool GrabKeyboard();
  void UngrabKeyboard();
  // The server's locked modifiers (Caps Lock is LockMask, 2).
  unsigned LockedModifiers();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// True when a client can connect to the display now.
bool CanConnectToDisplay(const std::string& display);
