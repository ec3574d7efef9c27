# HID access: one bus interface over hidraw or simulated devices, one report-descriptor parser.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HidBus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidUsages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawBus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HotplugMonitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportDescriptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimulatedBus.cpp
)

# Hot-plug events of the hidraw nodes.
pkg_check_modules(LIBUDEV REQUIRED IMPORTED_TARGET libudev)
target_link_libraries(platform PRIVATE PkgConfig::LIBUDEV)
