# Desktop services of the program's shell: the application object, screens,
# power events, file dialogs in the program's language and the tray item on the
# session bus. Qt Widgets for the application object and dialogs, Qt Gui for
# screens.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Widgets)
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PowerEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolkitLanguage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrayItem.cpp
)
target_link_libraries(platform PRIVATE Qt6::Gui Qt6::Widgets)
