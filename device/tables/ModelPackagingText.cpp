#include "device/tables/ModelPackagingText.h"

#include <cstdio>

namespace {

constexpr std::string_view kModaliasMarker = "@MODALIASES@";

std::string Hex4(uint16_t value, bool upper) {
  char text[8];
  std::snprintf(text, sizeof text, upper ? "%04X" : "%04x", value);
  return text;
}

}  // namespace

std::string UdevRuleText(std::span<const SupportedModel> models) {
  std::string text =
      "# TQ580: lets the user at the seat open the hidraw nodes of the supported\n"
      "# devices. Numbered below 73 so that the seat rules turn the uaccess tag into\n"
      "# an access list. Only the supported products are named: their vendors make\n"
      "# unrelated devices too. Generated from the model table at build time.\n";
  for (const SupportedModel& model : models) {
    text += "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + Hex4(model.vendorId, false) +
            "\", ATTRS{idProduct}==\"" + Hex4(model.productId, false) + "\", TAG+=\"uaccess\"\n";
  }
  return text;
}

std::string ModaliasLines(std::span<const SupportedModel> models, std::string_view indent) {
  std::string text;
  for (const SupportedModel& model : models) {
    text += std::string(indent) + "<modalias>usb:v" + Hex4(model.vendorId, true) + "p" +
            Hex4(model.productId, true) + "*</modalias>\n";
  }
  return text;
}

std::string FillMetainfo(std::string_view metainfoTemplate,
                         std::span<const SupportedModel> models) {
  const size_t marker = metainfoTemplate.find(kModaliasMarker);
  if (marker == std::string_view::npos) return {};
  const size_t lineStart = metainfoTemplate.rfind('\n', marker) + 1;  // npos + 1 == 0
  size_t lineEnd = metainfoTemplate.find('\n', marker);
  lineEnd = lineEnd == std::string_view::npos ? metainfoTemplate.size() : lineEnd + 1;
  const std::string_view indent = metainfoTemplate.substr(lineStart, marker - lineStart);
  return std::string(metainfoTemplate.substr(0, lineStart)) + ModaliasLines(models, indent) +
         std::string(metainfoTemplate.substr(lineEnd));
}
