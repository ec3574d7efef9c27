#pragma once

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "dui/core/CPaintManagerUI.h"
#include "dui/core/CResourceManager.h"
#include "panels/CColorSelectWnd.h"
#include "platform/message/MessageLoop.h"
#include "platform/message/MessageQueue.h"
#include "platform/message/Window.h"
#include "storage/TextConversions.h"
#include "tests/support/TempFolder.h"

namespace colorpicker_test {

inline std::string SourceFolder() {
  const char* root = std::getenv("TQ580_SOURCE_DIR");
  return std::string(root ? root : ".") + "/";
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string ShippedDefault() {
  return ReadText(SourceFolder() + "DefaultData/color_option_info.config");
}

inline void LoadProgramSkin() {
  DuiLib::CPaintManagerUI::SetResourcePath((SourceFolder() + "skin/").c_str());
  DuiLib::CResourceManager::GetInstance()->LoadResource("res.xml");
}

// Counts the times a file in a folder is replaced (the atomic writer renames
// its temporary file over the target).
class ReplaceCounter {
 public:
  ReplaceCounter(const std::filesystem::path& folder, std::string name)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
    inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~ReplaceCounter() { close(fd_); }
  int Take() {
    int count = 0;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) break;
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len && name_ == event->name) ++count;
        at += sizeof(inotify_event) + event->len;
      }
    }
    return count;
  }

 private:
  int fd_;
  std::string name_;
};

// A private user folder and a DefaultData folder holding the shipped default.
class PickerFolders {
 public:
  PickerFolders() {
    std::filesystem::create_directories(temp.path() / "user");
    std::filesystem::create_directories(temp.path() / "DefaultData");
    std::ofstream(temp.path() / "DefaultData" / "color_option_info.config", std::ios::binary)
        << ShippedDefault();
  }
  std::string UserFolder() const { return temp.str() + "user/"; }
  std::string DefaultFolder() const { return temp.str() + "DefaultData/"; }
  std::filesystem::path UserFile() const { return temp.path() / "user" / "color_option_info.config"; }
  ColorOptionFile File() const { return ColorOptionFile(UserFolder(), DefaultFolder()); }

  testsupport::TempFolder temp;
};

}  // namespace colorpicker_test
