# Input capture for the input hook: RECORD and a keyboard grab on X11 (libX11,
# libXtst), the program's own windows elsewhere (Qt Gui).
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FakeCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FocusCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputCapture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputEventFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardGrab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/X11Connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XRecordCapture.cpp
)
target_link_libraries(platform PRIVATE Qt6::Gui PkgConfig::X11 PkgConfig::XTST)
