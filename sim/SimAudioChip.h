#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audiochip/AudioChipLibrary.h"

namespace sim {

// The headset's audio chip for tests and the simulated-device mode: render
// and capture endpoints, each with its feature text and a property store of
// decimal texts, failure injection, and a log of every write.
class SimAudioChip : public platform::audiochip::AudioChipLibrary {
 public:
  using Info = platform::audiochip::ConfLibDeviceInfo;

  struct Write {
    int listKind = 0;  // the endpoint's list: 0 render, 1 capture
    std::string name;
    std::optional<int32_t> aux;  // the first auxiliary word
    std::string value;           // as a read gives it back: shortest decimal text
    friend bool operator==(const Write&, const Write&) = default;
  };

  // One render endpoint (type 1, state 1) and one capture endpoint (type 2,
  // state 1), feature text "131072,0,0,0,0,0,0" (the voice changer's bit),
  // levels at "0.5" and every switch at "0".
  SimAudioChip();

  // Endpoints of one list; a list that is not empty is announced as added.
  void SetEndpoints(int listKind, std::vector<Info> endpoints);
  void SetFeatureText(int listKind, std::string text);
  void SetProperty(int listKind, const std::string& name, std::string text);
  std::optional<std::string> Property(int listKind, const std::string& name) const;
  void SetInitResult(int result);
  void FailReads(const std::string& name, bool fail = true);
  void FailWrites(const std::string& name, bool fail = true);
  std::vector<Write> Writes() const;
  void ClearWrites();
  // Where to write audiochip.json (properties and the write log) after every
  // write; empty: nowhere.
  void SetStateFolder(std::string folder);

  // Level properties carry a float, the rest an int32.
  static bool IsLevel(const std::string& name);

  int ConfLibInit() override;
  int CreateDeviceList() override;
  int GetDeviceCount(int listKind, uint32_t* count) override;
  int GetDeviceById(int listKind, uint32_t index, Info* info) override;
  int PropertyControl(Info info, const char* name, uint8_t* value, const int32_t* aux,
                      int access) override;

 private:
  // The list of the endpoint info names; -1 when none.
  int ListOf(const Info& info) const;
  void SaveStateLocked() const;

  mutable std::mutex mutex_;
  std::vector<Info> endpoints_[2];
  std::string features_[2];
  std::map<std::pair<int, std::string>, std::string> properties_;
  std::set<std::string> failReads_;
  std::set<std::string> failWrites_;
  int initResult_ = 0;
  std::vector<Write> writes_;
  std::string stateFolder_;
};

}  // namespace sim
