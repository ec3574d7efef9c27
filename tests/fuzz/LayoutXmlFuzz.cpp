// The layout XML reader on arbitrary markup: the skin engine builds a control
// tree from it (built-in tags, attributes, styles, defaults), lays it out and
// frees it. Files a layout may name are looked up in an empty folder.
#include <unistd.h>

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dui/core/CControlUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(*argc, *argv);
  static char folder[] = "/dev/shm/tq580-fuzz-layout-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  DuiLib::CPaintManagerUI::SetResourcePath(folder);
  // libFuzzer ends by exit(); the (empty) folder goes then.
  std::atexit([] { rmdir(folder); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Only markup: other text names a layout file or resource id.
  if (size == 0 || data[0] != '<') return 0;
  const std::string xml(reinterpret_cast<const char*>(data), size);
  DuiLib::CPaintManagerUI manager;
  DuiLib::CDialogBuilder builder;
  DuiLib::CControlUI* root = builder.Create(DuiLib::CDuiString(xml), nullptr, nullptr, &manager);
  if (root == nullptr) return 0;
  manager.AttachDialog(root);
  manager.SetClientSize({800, 600});
  return 0;
}
