// The simulated devices keep their memory across runs in their state folder,
// as devices keep it when unplugged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/CHidTransport.h"
#include "device/mouse/MouseParameterBlock.h"
#include "platform/clock/FakeClock.h"
#include "sim/SimKeyboard.h"
#include "sim/SimMouse.h"
#include "sim/SimulatedDevices.h"
#include "storage/JsonAccess.h"
#include "storage/JsonFileHelper.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using sim::SimulatedDevices;
using sim::SimulatedKind;

const std::vector<SimulatedKind> kAll = {SimulatedKind::Keyboard, SimulatedKind::Mouse,
                                         SimulatedKind::MousePad};
const char* const kStateFiles[] = {"keyboard", "mouse", "mousepad"};

// The devices of one run of the program, their memory in `folder`.
struct ProgramRun {
  explicit ProgramRun(const std::string& folder)
      : devices(kAll, folder, ModelsInUse(), SimulatedDevices::StateUse::MemoryOnly) {}

  // A transport on the device's command collection (its last), by cable.
  CHidTransport& Open(SimulatedKind kind) {
    transport.CloseInterfaces();
    EXPECT_TRUE(transport.cableInterface.OpenHidDevice(devices.Find(kind)->CablePaths().back(),
                                                       true, true, true, false));
    transport.open = 1;
    transport.SetLinkMode(1);
    return transport;
  }
  sim::SimKeyboard& Keyboard() {
    return dynamic_cast<sim::SimKeyboard&>(*devices.Find(SimulatedKind::Keyboard));
  }
  // A request that changes nothing, so every device writes its state file.
  void ReadEachDevice() {
    uint8_t info[34] = {};
    for (SimulatedKind kind : kAll) {
      EXPECT_EQ(Open(kind).ReadDeviceInfo(info), HID_OK);
    }
  }

  SimulatedDevices devices;
  CHidTransport transport;
};

// AA 55, total, one record of one press.
const std::vector<uint8_t> kMacroImage = {0xAA, 0x55, 26, 0, 1, 0, 0,    0, 0,    0, 0, 0, 0,
                                          0,    0,    0,  18, 0, 1, 0, 0, 0, 0x64, 0, 0x81, 4};

std::string StateText(const testsupport::TempFolder& folder, const char* name) {
  return testsupport::ReadFileText(folder.str() + name + ".json");
}

TEST(SimulatedMemoryTest, ANewRunStartsWithWhatTheLastOneLeft) {
  platform::FakeClock clock;
  testsupport::TempFolder folder;
  std::vector<std::string> left;
  const std::vector<uint8_t> block = {0x00, 0x05, 0x03, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x00};
  {
    ProgramRun first(folder.str());
    ASSERT_EQ(first.Open(SimulatedKind::Keyboard).WriteParameterBlock(block.data(), 9, 0), HID_OK);
    first.transport.SetBlockSize(378);
    ASSERT_EQ(first.transport.WriteKeyTable(std::vector<uint8_t>(378, 0x33).data(), 0), HID_OK);
    const std::vector<uint8_t> colours(378, 0x7E);
    ASSERT_EQ(first.transport.WriteKeyColors(colours.data(), 378, 2, 512), HID_OK);
    ASSERT_EQ(first.Open(SimulatedKind::Mouse).WriteMacroData(kMacroImage.data(), 26), HID_OK);
    ASSERT_EQ(first.transport.WriteParameterBlock(block.data(), 9, kMouseParameterStride), HID_OK);
    ASSERT_EQ(first.Open(SimulatedKind::MousePad).WriteParameterBlock(block.data(), 9, 64),
              HID_OK);
    for (const char* name : kStateFiles) left.push_back(StateText(folder, name));
  }
  // No request log nor command file beside the memory.
  EXPECT_FALSE(fs::exists(folder.path() / "keyboard.requests"));
  EXPECT_FALSE(fs::exists(folder.path() / "hotplug"));

  ProgramRun second(folder.str());
  EXPECT_EQ(second.Keyboard().Memory(0, 9), block);
  EXPECT_EQ(second.Keyboard().ActiveKeyTable()[377], 0x33);
  EXPECT_EQ(second.Keyboard().ColourMemory(2 * 512, 378), std::vector<uint8_t>(378, 0x7E));
  auto& mouse = dynamic_cast<sim::SimKeyDevice&>(*second.devices.Find(SimulatedKind::Mouse));
  EXPECT_TRUE(mouse.MacroImage().complete);
  ASSERT_EQ(mouse.MacroImage().records.size(), 1u);
  EXPECT_EQ(second.devices.Find(SimulatedKind::MousePad)->Memory(64, 9), block);
  // Written again, each state file says what the last run's said.
  second.ReadEachDevice();
  for (size_t i = 0; i < std::size(kStateFiles); ++i)
    EXPECT_EQ(StateText(folder, kStateFiles[i]), left[i]) << kStateFiles[i];
}

// A state file that cannot be taken back is kept aside as <name>.<time>.bad
// and its device starts from the factory; the other devices keep theirs.
TEST(SimulatedMemoryTest, UnreadableMemoryIsKeptAsideAndTheDeviceStartsNew) {
  platform::FakeClock clock;
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"not JSON", "{\"Name\": \"keyboard\", "},
      {"another device's", R"({"Name": "mouse", "ParameterMemory": ""})"},
      {"a member missing", R"({"Name": "keyboard", "ParameterMemory": "0105"})"},
      {"not hex", R"({"Name": "keyboard", "ParameterMemory": "0g"})"},
      {"memory too long", "{\"Name\": \"keyboard\", \"ParameterMemory\": \"" +
                              std::string(2 * 65537, '1') + "\"}"},
      {"a colour page outside the memory",
       R"({"Name": "keyboard", "ParameterMemory": "", "KeyTable": "", "SecondKeyTable": "",
           "MacroMemory": "", "ShootMemory": "", "ColourPages": {"128": "01"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    {
      ProgramRun first(folder.str());
      const uint8_t block[] = {0x00, 0x09};
      ASSERT_EQ(first.Open(SimulatedKind::Mouse).WriteParameterBlock(block, 2, 0), HID_OK);
    }
    testsupport::WriteFileText(folder.str() + "keyboard.json", c.text);
    testsupport::TraceCapture trace;
    ProgramRun second(folder.str());
    EXPECT_EQ(second.Keyboard().Memory(1, 1), std::vector<uint8_t>{1}) << "the factory wave";
    EXPECT_EQ(second.devices.Find(SimulatedKind::Mouse)->Memory(1, 1), std::vector<uint8_t>{9});
    std::vector<std::string> bad;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".bad")) bad.push_back(name);
    }
    ASSERT_EQ(bad.size(), 1u);
    EXPECT_EQ(bad[0].rfind("keyboard.json.", 0), 0u);
    EXPECT_EQ(testsupport::ReadFileText(folder.str() + bad[0]), c.text);
    EXPECT_TRUE(trace.Contains("is damaged"));
    // Its next change writes the factory memory in place of the damaged file.
    second.ReadEachDevice();
    EXPECT_EQ(JsonString(JsonFileHelper::ReadJsonFile(folder.str() + "keyboard.json"), "Name"),
              "keyboard");
  }
}

TEST(SimulatedMemoryTest, TheMouseLeavesTheFactoryWithTheTemplatesStages) {
  const Json::Value profile =
      JsonFileHelper::ReadJsonFile(std::string(TQ580_DEFAULT_DATA) + "/mouse.Json");
  const Json::Value& stages =
      JsonMember(JsonMember(JsonItem(JsonMember(profile, "Device"), 0), "DPIStages"), "StageDPIs");
  ASSERT_EQ(static_cast<int>(stages.size()), kMouseBlockStages);
  platform::FakeClock clock;
  SimulatedDevices devices({SimulatedKind::Mouse}, "");
  const std::vector<uint8_t> block =
      dynamic_cast<sim::SimMouse&>(*devices.Find(SimulatedKind::Mouse)).ParameterSlot(0);
  for (int i = 0; i < kMouseBlockStages; ++i) {
    SCOPED_TRACE(i);
    const Json::Value& stage = JsonItem(stages, i);
    const uint8_t* at = block.data() + MBP_STAGES + i * sizeof(DpiStage);
    EXPECT_EQ(at[0], JsonInt(stage, "StageActive"));
    EXPECT_EQ(at[1], JsonInt(stage, "StageXY"));
    EXPECT_EQ(at[2] | at[3] << 8, JsonInt(stage, "StageDPIX"));
    EXPECT_EQ(at[4] | at[5] << 8, JsonInt(stage, "StageDPIY"));
    EXPECT_EQ(at[6], JsonInt(stage, "StageColorR"));
    EXPECT_EQ(at[7], JsonInt(stage, "StageColorG"));
    EXPECT_EQ(at[8], JsonInt(stage, "StageColorB"));
  }
}

}  // namespace
