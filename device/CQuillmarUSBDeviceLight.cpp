#include "device/CQuillmarUSBDevice.h"

#include "device/light/LightFramePush.h"
#include "device/light/LightThread.h"

// The generators and work-state steps run on the kind's engine; without one
// they leave the frame as it is.

void CQuillmarUSBDevice::StepBreathing() {
  if (lightEngine) lightEngine->StepBreathing();
}
void CQuillmarUSBDevice::StepBreathingFourColors() {
  if (lightEngine) lightEngine->StepBreathingFourColors();
}
void CQuillmarUSBDevice::StepStaticColor() {
  if (lightEngine) lightEngine->StepStaticColor();
}
void CQuillmarUSBDevice::StepColorWheel() {
  if (lightEngine) lightEngine->StepColorWheel();
}
void CQuillmarUSBDevice::StepBlink() {
  if (lightEngine) lightEngine->StepBlink();
}
void CQuillmarUSBDevice::StepBlinkFourColors() {
  if (lightEngine) lightEngine->StepBlinkFourColors();
}
void CQuillmarUSBDevice::StepAllOff() {
  if (lightEngine) lightEngine->StepAllOff();
}
void CQuillmarUSBDevice::SetLightFrameUse(LightThread::FrameUse use) {
  if (lightThread) lightThread->SetFrameUse(use);
}
void CQuillmarUSBDevice::PushLightFrame() {
  ::PushLightFrame(ledColors, lightButtons, controlLight.load());
}
void CQuillmarUSBDevice::DecayBarLevel(uint8_t index, uint8_t variant) {
  if (lightEngine) lightEngine->DecayBarLevel(index, variant);
}
void CQuillmarUSBDevice::RaiseBarColumns() {
  if (lightEngine) lightEngine->RaiseBarColumns();
}
void CQuillmarUSBDevice::RotateBars(uint8_t rightwards) {
  if (lightEngine) lightEngine->RotateBars(rightwards != 0);
}
void CQuillmarUSBDevice::ClearLedArrays() {
  if (lightEngine) lightEngine->ClearLedArrays();
}
