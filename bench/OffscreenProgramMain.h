// The main() of benchmarks that drive a real main window offscreen: a private
// data and config home (tmpfs unless TQ580_BENCH_DIR names another parent),
// trace off, the window host installed, one Program alive while they run.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dui/window/CQtWindowHost.h"

template <typename Program>
int RunOffscreenProgramBenchmarks(int argc, char** argv, const char* tag, Program*& current) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* parent = std::getenv("TQ580_BENCH_DIR");
  std::string home = std::string(parent ? parent : "/dev/shm") + "/tq580-" + tag + "-XXXXXX";
  if (!mkdtemp(home.data())) return 1;
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
  unsetenv("TQ580_TRACE");
  QApplication app(argc, argv);
  DuiLib::CQtWindowHost::Install();
  benchmark::Initialize(&argc, argv);
  {
    Program running;
    current = &running;
    benchmark::RunSpecifiedBenchmarks();
    current = nullptr;
  }
  benchmark::Shutdown();
  std::error_code error;
  std::filesystem::remove_all(home, error);
  return 0;
}
