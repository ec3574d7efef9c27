#pragma once

#include <cstdint>
#include <vector>

#include "messages/ChildWindowInterfaces.h"

class CQuillmarMouseDevice;

// Stage n of the list for a write, the list first extended to n + 1 stages
// when it is shorter (a profile may hold fewer stages than the page shows).
DpiStage& DpiStageForWrite(std::vector<DpiStage>& stages, int n);

// A mouse page seen as the DPI stage page the main window's colour picker
// edits. The page must outlive the adapter.
class MouseDpiStagePage : public IDpiStagePage {
 public:
  explicit MouseDpiStagePage(CQuillmarMouseDevice& mouse) : m_mouse(mouse) {}

  int GetDpiStageLimit() override;
  uint32_t GetDpiStageColour(int stage) override;
  void SetDpiStageColour(int stage, uint32_t colour) override;
  std::vector<DpiStage> GetDpiStages() override;
  void SetDpiStages(std::vector<DpiStage> stages) override;
  int SaveProfile() override;
  int WriteParameters(int slot, int currentProfile, int flag, int width, int height) override;

 private:
  CQuillmarMouseDevice& m_mouse;
};
