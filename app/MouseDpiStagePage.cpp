#include "app/MouseDpiStagePage.h"

#include <utility>

#include "device/mouse/CQuillmarMouseDevice.h"

int MouseDpiStagePage::GetDpiStageLimit() { return CQuillmarMouseDevice::kStages; }

uint32_t MouseDpiStagePage::GetDpiStageColour(int stage) {
  return m_mouse.GetDpiStageColour(stage);
}

void MouseDpiStagePage::SetDpiStageColour(int stage, uint32_t colour) {
  m_mouse.SetDpiStageColour(stage, colour);
}

std::vector<DpiStage> MouseDpiStagePage::GetDpiStages() { return m_mouse.GetDpiStages(); }

void MouseDpiStagePage::SetDpiStages(std::vector<DpiStage> stages) {
  m_mouse.SetDpiStages(std::move(stages));
}

int MouseDpiStagePage::SaveProfile() {
  // The mouse reports a failed save in the trace itself.
  m_mouse.SaveProfile();
  return 0;
}

int MouseDpiStagePage::WriteParameters(int slot, int currentProfile, int flag, int width,
                                       int height) {
  return m_mouse.WriteParameters(slot, currentProfile, flag, width, height);
}
