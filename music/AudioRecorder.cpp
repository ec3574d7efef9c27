#include "music/AudioRecorder.h"

#include "messages/CopyDataKinds.h"
#include "music/AudioManager.h"
#include "platform/message/MessageQueue.h"
#include "platform/trace/DebugOutput.h"

namespace {

CLock g_targetLock;
HWND g_targetWindow = nullptr;

}  // namespace

HWND CAudioRecorImpl::TargetWindow() {
  CAutoLock lock(&g_targetLock);
  return g_targetWindow;
}

void CAudioRecorImpl::Command(int magic, WORD command, LPARAM value) {
  if (magic != kCommandMagic) return;
  switch (command) {
    case kSetTarget: {
      CAutoLock lock(&g_targetLock);
      g_targetWindow = reinterpret_cast<HWND>(value);
      break;
    }
    case kStart:
      StartAudioCapture();
      break;
    case kStop:
      StopAudioCapture();
      break;
    default:
      break;
  }
}

void CAudioRecorImpl::NotifyTarget(ULONG_PTR kind) {
  const HWND target = TargetWindow();
  if (target == nullptr) return;
  // The notice carries its size and no data.
  COPYDATASTRUCT notice{kind, static_cast<DWORD>(kSpectrumBytes), nullptr};
  SendMessageW(target, WM_COPYDATA, reinterpret_cast<WPARAM>(target),
               reinterpret_cast<LPARAM>(&notice));
}

void CAudioRecorImpl::StartAudioCapture() {
  NotifyTarget(COPYDATA_CAPTURE_STARTED);
  if (TheAudioManager().StartCapture() != 0) DebugOutput("1123123dadwe");
}

void CAudioRecorImpl::StopAudioCapture() {
  NotifyTarget(COPYDATA_CAPTURE_STOPPED);
  TheAudioManager().StopCapture();
}
