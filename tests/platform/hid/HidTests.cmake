tq580_add_test_suite(platform_hid_tests
  SOURCES
    hid/DescriptorBytes.cpp
    hid/HidrawBusTest.cpp
    hid/HotplugMonitorTest.cpp
    hid/ReportDescriptorTest.cpp
    hid/SimulatedBusTest.cpp
  LIBS
    platform
)
target_compile_definitions(platform_hid_tests PRIVATE
  TQ580_SYSFS_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/fixtures/sysfs")
