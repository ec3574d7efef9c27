#pragma once

#include <deque>
#include <variant>

#include "platform/input/InputCapture.h"
#include "platform/input/KeyRecord.h"

namespace platform::input {

// Captured events waiting for their sinks, delivered in order on the UI thread
// and never re-entered: an event pushed while a sink runs (a modal loop inside
// a hook message) waits until that sink has returned and is then delivered by
// the same drain.
class RecordQueue {
 public:
  using Item = std::variant<CapturedKey, CapturedButton>;

  void Push(const Item& item) { items_.push_back(item); }
  void Clear() { items_.clear(); }
  bool IsDelivering() const { return delivering_; }

  // Hands every waiting event to its sink (keys to `keyboard`, buttons to
  // `mouse`; an event without a sink is dropped), unless a drain already
  // runs further up the stack. `afterKey` sees each key once its sink has
  // returned. The sinks may stop the capture: `running` is asked before each
  // event.
  template <typename Running, typename AfterKey>
  void Drain(const KeyboardSink& keyboard, const MouseSink& mouse, Running running,
             AfterKey afterKey) {
    if (delivering_) return;
    delivering_ = true;
    while (!items_.empty() && running()) {
      Item item = items_.front();
      items_.pop_front();
      if (auto* key = std::get_if<CapturedKey>(&item)) {
        if (keyboard) {
          KeyboardSink sink = keyboard;  // the capture may drop its copy meanwhile
          sink(HC_ACTION, key->message, key->record);
        }
        afterKey(*key);
      } else if (auto* button = std::get_if<CapturedButton>(&item); button && mouse) {
        MouseSink sink = mouse;
        sink(button->message, button->record);
      }
    }
    delivering_ = false;
  }

 private:
  std::deque<Item> items_;
  bool delivering_ = false;
};

}  // namespace platform::input
