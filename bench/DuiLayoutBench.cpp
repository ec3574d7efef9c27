// Building the main window's layout (title bar, device bar, four device pages)
// from layout files, and finding controls in it by name and by point.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dui/core/CContainerUI.h"
#include "dui/core/CDialogBuilder.h"
#include "dui/core/CPaintManagerUI.h"

namespace {

using namespace DuiLib;

std::string Repeat(int count, const std::function<std::string(int)>& item) {
  std::string out;
  for (int i = 0; i < count; ++i) out += item(i);
  return out;
}

// A device page like the program's: a picture of keys (or LEDs) as buttons, a
// lighting panel, a key-assignment panel and a macro panel.
std::string DevicePage(const std::string& kind, int keys) {
  const auto n = [&](const std::string& name) { return kind + "_" + name; };
  std::string page = "<VerticalLayout name=\"" + n("page") + "\">\n";
  page += "<HorizontalLayout height=\"260\"><Container name=\"" + n("device_key_light") + "\">\n";
  page += Repeat(keys, [&](int i) {
    return "<Button name=\"" + n("key_") + std::to_string(i) + "\" float=\"true\" pos=\"" +
           std::to_string(10 + (i % 22) * 34) + "," + std::to_string(10 + (i / 22) * 34) + "," +
           std::to_string(42 + (i % 22) * 34) + "," + std::to_string(42 + (i / 22) * 34) +
           "\" normalimage=\"file='key.png' corner='4,4,4,4'\" hotimage=\"file='key_hot.png'\"/>\n";
  });
  page += "</Container></HorizontalLayout>\n";
  page += "<HorizontalLayout height=\"272\">\n";
  // Lighting panel.
  page += "<VerticalLayout name=\"" + n("light") +
          "\" width=\"260\" inset=\"8,8,8,8\" childpadding=\"4\">";
  page += "<Combo name=\"" + n("light_combo_modeSelect") + "\" height=\"26\">" +
          Repeat(18,
                 [](int i) {
                   return "<ListLabelElement text=\"mode_" + std::to_string(i) +
                          "\" resourcetext=\"true\"/>";
                 }) +
          "</Combo>";
  for (const char* s : {"bright", "speed", "direction"})
    page += "<HorizontalLayout height=\"24\"><Label text=\"" + std::string(s) +
            "\" width=\"60\" resourcetext=\"true\"/><Slider name=\"" + n(s) +
            "_slider\" min=\"0\" max=\"4\" thumbsize=\"12,12\"/><Edit name=\"" + n(s) +
            "_edit\" width=\"40\" numberonly=\"true\" maxchar=\"3\"/></HorizontalLayout>";
  page += "<HorizontalLayout height=\"24\" childpadding=\"4\">" +
          Repeat(8,
                 [&](int i) {
                   return "<Option name=\"" + n("color_option_") + std::to_string(i) +
                          "\" group=\"" + n("colors") + "\" width=\"24\" bkcolor=\"#FF3366CC\"/>";
                 }) +
          "</HorizontalLayout>";
  page += "<ColorPalette name=\"" + n("palette") + "\" height=\"80\"/></VerticalLayout>";
  // Key-assignment panel: function pages in a tab layout.
  page +=
      "<VerticalLayout width=\"240\"><HorizontalLayout height=\"24\">" +
      Repeat(12,
             [&](int i) {
               return "<Option name=\"" + n("keyfun_option_") + std::to_string(i) + "\" group=\"" +
                      n("keyfun") + "\" bindtablayoutname=\"" + n("keyfun_tab") +
                      "\" bindtabindex=\"" + std::to_string(i) + "\" width=\"20\"/>";
             }) +
      "</HorizontalLayout><TabLayout name=\"" + n("keyfun_tab") + "\">" +
      Repeat(12,
             [&](int i) {
               return "<VerticalLayout>" +
                      Repeat(6,
                             [&](int j) {
                               return "<Option name=\"" + n("keyset_") + std::to_string(i) + "_" +
                                      std::to_string(j) + "\" height=\"22\" text=\"keyset_text_" +
                                      std::to_string(j) + "\" resourcetext=\"true\"/>";
                             }) +
                      "</VerticalLayout>";
             }) +
      "</TabLayout></VerticalLayout>";
  // Macro panel.
  page +=
      "<VerticalLayout><ListEx name=\"" + n("macro_name_list") +
      "\" height=\"120\" vscrollbar=\"true\">" +
      Repeat(20,
             [](int i) {
               return "<ListContainerElement height=\"30\" userdata=\"guid_" + std::to_string(i) +
                      "\"><Label text=\"macro " + std::to_string(i) +
                      "\"/><Edit name=\"macro_delay\" text=\"50\" "
                      "width=\"60\"/></ListContainerElement>";
             }) +
      "</ListEx><HorizontalLayout height=\"26\">" +
      Repeat(8,
             [&](int i) {
               return "<Button name=\"" + n("macro_btn_") + std::to_string(i) + "\" width=\"30\"/>";
             }) +
      "</HorizontalLayout></VerticalLayout>";
  page += "</HorizontalLayout></VerticalLayout>\n";
  return page;
}

struct LayoutFiles {
  std::filesystem::path folder;
  std::vector<std::string> names;  // every name FindControl is timed on

  LayoutFiles() {
    folder =
        std::filesystem::temp_directory_path() / ("tq580_dui_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::pair<const char*, int> kinds[] = {
        {"mouse", 11}, {"keyboard", 126}, {"mousepad", 8}, {"headset", 10}};
    std::string main =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window size=\"800,572\" caption=\"0,0,0,40\" "
        "roundcorner=\"6,6\">\n<Font id=\"0\" name=\"Noto Sans\" size=\"12\" default=\"true\"/>\n"
        "<Default name=\"Button\" value=\"textcolor=&quot;#FFEEEEEE&quot;\"/>\n"
        "<Style name=\"macro_label_text_style\" value=\"textcolor=&quot;#FFAABBCC&quot;\"/>\n"
        "<VerticalLayout name=\"root\" bkcolor=\"#FF1E1E1E\">\n<HorizontalLayout height=\"40\">"
        "<Control/><Button name=\"skinbtn\" width=\"30\"/><Button name=\"setbtn\" width=\"30\"/>"
        "<Button name=\"minbtn\" width=\"30\"/><Button name=\"closebtn\" width=\"30\"/>"
        "</HorizontalLayout>\n<HorizontalLayout name=\"device_select_layout\" height=\"60\">";
    for (int i = 0; i < 4; ++i)
      main += "<Option name=\"device_option_" + std::to_string(i) +
              "\" group=\"devices\" bindtablayoutname=\"device_switch\" bindtabindex=\"" +
              std::to_string(i) + "\" width=\"120\"/>";
    main += "</HorizontalLayout>\n<TabLayout name=\"device_switch\">\n";
    for (const auto& [kind, keys] : kinds) {
      const std::string file = std::string("page_") + kind + ".xml";
      std::ofstream(folder / file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                   << DevicePage(kind, keys);
      main += "<Include source=\"" + file + "\"/>\n";
      names.push_back(std::string(kind) + "_light_combo_modeSelect");
      names.push_back(std::string(kind) + "_key_" + std::to_string(keys - 1));
      names.push_back(std::string(kind) + "_macro_name_list");
    }
    main += "</TabLayout>\n</VerticalLayout>\n</Window>\n";
    std::ofstream(folder / "main.xml") << main;
    names.push_back("closebtn");
    names.push_back("no_such_control");
    CPaintManagerUI::SetResourcePath((folder.string() + "/").c_str());
  }
  ~LayoutFiles() { std::filesystem::remove_all(folder); }
};

LayoutFiles& Files() {
  static LayoutFiles files;
  return files;
}

struct BuiltWindow {
  CPaintManagerUI manager;
  BuiltWindow() {
    Files();
    CDialogBuilder builder;
    CControlUI* root = builder.Create("main.xml", nullptr, nullptr, &manager);
    if (!root) std::abort();
    manager.AttachDialog(root);
    manager.SetClientSize({800, 572});
  }
};

int CountControls(CControlUI* control) {
  int count = 1;
  if (auto* container = static_cast<CContainerUI*>(control->GetInterface("Container")))
    for (CControlUI* child : container->GetChildren()) count += CountControls(child);
  return count;
}

void BM_BuildMainLayout(benchmark::State& state) {
  Files();
  int controls = 0;
  for (auto _ : state) {
    BuiltWindow window;
    benchmark::DoNotOptimize(window.manager.GetRoot());
    state.PauseTiming();
    controls = CountControls(window.manager.GetRoot());
    state.ResumeTiming();
  }
  state.counters["controls"] = controls;
}
BENCHMARK(BM_BuildMainLayout)->Unit(benchmark::kMillisecond);

void BM_FindControlByName(benchmark::State& state) {
  BuiltWindow window;
  const auto& names = Files().names;
  std::vector<CDuiString> keys(names.begin(), names.end());
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(window.manager.FindControl(keys[i]));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_FindControlByName);

void BM_FindSubControlByName(benchmark::State& state) {
  BuiltWindow window;
  CControlUI* page = window.manager.FindControl("keyboard_page");
  for (auto _ : state)
    benchmark::DoNotOptimize(window.manager.FindSubControlByName(page, "keyboard_macro_btn_7"));
}
BENCHMARK(BM_FindSubControlByName);

void BM_HitTestPoint(benchmark::State& state) {
  BuiltWindow window;
  for (auto _ : state) benchmark::DoNotOptimize(window.manager.FindControl(POINT{300, 200}));
}
BENCHMARK(BM_HitTestPoint);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
