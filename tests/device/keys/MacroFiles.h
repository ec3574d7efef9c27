#pragma once

#include <string>

namespace keystest {

// A .mac file: one key press per event, delay firstDelay + i.
inline std::string MacFile(int events, int firstDelay = 0) {
  std::string text = R"({"Events": [)";
  for (int i = 0; i < events; ++i) {
    if (i > 0) text += ",";
    text += R"({"Action": "down", "Type": 1, "Button": 4, "Delay": ")" +
            std::to_string(firstDelay + i) + "\"}";
  }
  return text + "]}";
}

// A macro.config of macros named "macro <i>" whose files are m<i>.mac.
inline std::string MacroConfig(int macros) {
  std::string text = R"({"MacroInfo": [)";
  for (int i = 0; i < macros; ++i) {
    if (i > 0) text += ",";
    text += R"({"MacroName": "macro )" + std::to_string(i) + R"(", "Guid": "m)" +
            std::to_string(i) + "\"}";
  }
  return text + "]}";
}

}  // namespace keystest
