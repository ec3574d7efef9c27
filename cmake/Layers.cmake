# One static library per code folder, named after it (libplatform.a, libdui.a, ...).
# Sources include each other from the project root: #include "platform/trace/DebugOutput.h".
# Which layer may include which is checked by tools/check_layers.py (test "layers").
function(tq580_add_layer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# The area of the tests defined in the current folder: its first folder below
# tests/ (storage, device, app, ...). Every test carries it as a label beside
# its kind (unit, e2e, fuzz), so `ctest -L storage` runs one area's tests.
function(tq580_test_area out)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" area "${relative}")
  set(${out} ${area} PARENT_SCOPE)
endfunction()

# Adds the area label to every add_test of the current folder once the folder's
# CMakeLists.txt is done (so after the tests' own LABELS, which replace).
function(tq580_label_folder_tests)
  get_property(scheduled DIRECTORY PROPERTY TQ580_AREA_LABELS_SCHEDULED)
  if(NOT scheduled)
    set_property(DIRECTORY PROPERTY TQ580_AREA_LABELS_SCHEDULED TRUE)
    cmake_language(DEFER CALL tq580_apply_area_label)
  endif()
endfunction()

function(tq580_apply_area_label)
  tq580_test_area(area)
  get_property(names DIRECTORY PROPERTY TESTS)
  if(names)
    set_property(TEST ${names} APPEND PROPERTY LABELS ${area})
  endif()
endfunction()

# A test executable for one top-level folder: tests/<folder>/, discovered per test case.
# NO_MAIN: the suite brings its own main (for example to create an application object).
function(tq580_add_test_suite name)
  cmake_parse_arguments(ARG "NO_MAIN" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  # Sanitized code runs several times slower (TSan up to fifteen times): the
  # bound is for a hang, not for the instrumentation.
  if(TQ580_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 5")
  endif()
  tq580_test_area(area)
  tq580_label_folder_tests()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_LIBS} GTest::gmock GTest::gtest)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(${name} PRIVATE testmain)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT ${ARG_TIMEOUT})
  # The environment and the labels are set by a script that ctest runs after the
  # discovered tests are defined: passed through PROPERTIES, a list value loses
  # all but its first entry (the sanitizer options among them).
  set(environment QT_QPA_PLATFORM=offscreen TQ580_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      ${TQ580_SANITIZER_ENV} ${ARG_ENV})
  set(environment_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_script}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==]\n"
    "    LABELS [==[${ARG_LABEL};${area}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_script})
endfunction()

# The kinds' mode lists and profile templates, copied beside a target's
# executable, where the device pages read them.
function(tq580_copy_default_data target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/DefaultData
            $<TARGET_FILE_DIR:${target}>/DefaultData
    VERBATIM)
endfunction()
