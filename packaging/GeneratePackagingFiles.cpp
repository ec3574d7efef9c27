// Writes the udev rule and the metainfo from the model table at build time:
// gen_packaging_files <metainfo template> <output folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "device/tables/ModelPackagingText.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <metainfo template> <output folder>\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string metainfoTemplate(std::istreambuf_iterator<char>(in), {});
  const std::string metainfo = FillMetainfo(metainfoTemplate, kSupportedModels);
  if (!in || metainfo.empty()) {
    std::fprintf(stderr, "%s: unreadable or without an @MODALIASES@ line\n", argv[1]);
    return 1;
  }
  const std::filesystem::path folder = argv[2];
  if (!WriteFile(folder / "70-tq580.rules", UdevRuleText(kSupportedModels)) ||
      !WriteFile(folder / "org.tq580.TQ580.metainfo.xml", metainfo)) {
    std::fprintf(stderr, "%s: cannot write the generated files\n", argv[2]);
    return 1;
  }
  return 0;
}
