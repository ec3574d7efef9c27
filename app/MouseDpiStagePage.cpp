#include "app/MouseDpiStagePage.h"

#include <utility>

#include "device/mouse/CQuillmarMouseDevice.h"

DpiStage& DpiStageForWrite(std::vector<DpiStage>& stages, int n) {
  if (stages.size() <= static_cast<size_t>(n)) stages.resize(static_cast<size_t>(n) + 1);
  return stages[static_cast<size_t>(n)];
}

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
