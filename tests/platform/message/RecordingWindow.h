#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message/Window.h"
#include "platform/message/WindowMessages.h"

namespace platformtest {

struct Received {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Received&) const = default;
};

// A window that records what reaches its procedure and can react to it. The
// procedure runs on the UI thread; the record is read there too.
class RecordingWindow {
 public:
  using Reaction = std::function<LRESULT(const Received&)>;

  explicit RecordingWindow(platform::WindowDescription description = {"TestWnd", "Test", nullptr,
                                                                      false}) {
    hwnd_ = platform::CreateWindowHandle(description, [this](HWND, UINT msg, WPARAM w, LPARAM l) {
      Received received{msg, w, l};
      messages_.push_back(received);
      return reaction_ ? reaction_(received) : LRESULT{0};
    });
  }
  ~RecordingWindow() {
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  }

  HWND hwnd() const { return hwnd_; }
  void React(Reaction reaction) { reaction_ = std::move(reaction); }
  const std::vector<Received>& messages() const { return messages_; }
  std::vector<UINT> ids() const {
    std::vector<UINT> result;
    for (const Received& r : messages_) result.push_back(r.msg);
    return result;
  }
  size_t Count(UINT msg) const {
    size_t n = 0;
    for (const Received& r : messages_) n += r.msg == msg;
    return n;
  }
  void Clear() { messages_.clear(); }

 private:
  HWND hwnd_ = nullptr;
  Reaction reaction_;
  std::vector<Received> messages_;
};

}  // namespace platformtest
