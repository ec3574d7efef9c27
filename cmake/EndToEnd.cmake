# End-to-end tests: a command on a private Xvfb (tools/xvfb_run.sh) and a private
# session bus, labelled e2e (and, as every test, with its area).
#
#   tq580_add_e2e(NAME name
#     SCRIPT script.py | COMMAND program    a Python script beside the calling CMakeLists,
#                                           or a program run as it is
#     [ARGS argument...]                    what the script or program gets
#     [SCREENS [suffix=]WIDTHxHEIGHT...]    one test per screen, named name_suffix (the size
#                                           when no suffix is given, name alone when it is
#                                           empty); without SCREENS one test on 1920x1080
#     [LANGUAGES language...]               one per screen, the last argument of its test
#     [TIMEOUT seconds]                     120 unless given
#     [SKIP_RETURN_CODE code]
#     [ENV VARIABLE=value...])              beside the sanitizer's options
#
# Xvfb's screen decides the program's DPI: 1920x1080 gives 144, 1280x800 gives 96.
function(tq580_add_e2e)
  cmake_parse_arguments(ARG "" "NAME;SCRIPT;TIMEOUT;SKIP_RETURN_CODE"
                        "COMMAND;ARGS;SCREENS;LANGUAGES;ENV" ${ARGN})
  if(NOT ARG_NAME OR (NOT ARG_SCRIPT AND NOT ARG_COMMAND) OR (ARG_SCRIPT AND ARG_COMMAND))
    message(FATAL_ERROR "tq580_add_e2e: NAME and one of SCRIPT or COMMAND are needed")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(ARG_SCRIPT)
    find_package(Python3 COMPONENTS Interpreter REQUIRED)
    set(command ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SCRIPT})
  else()
    set(command ${ARG_COMMAND})
  endif()
  set(screens ${ARG_SCREENS})
  if(NOT screens)
    set(screens "=1920x1080")
  endif()
  list(LENGTH screens screen_count)
  list(LENGTH ARG_LANGUAGES language_count)
  if(language_count GREATER 0 AND NOT language_count EQUAL screen_count)
    message(FATAL_ERROR "tq580_add_e2e(${ARG_NAME}): one language per screen")
  endif()
  tq580_label_folder_tests()
  set(environment ${ARG_ENV} ${TQ580_SANITIZER_ENV})

  set(index 0)
  foreach(screen IN LISTS screens)
    if(screen MATCHES "^([^=]*)=(.+)$")
      set(suffix "${CMAKE_MATCH_1}")
      set(size "${CMAKE_MATCH_2}")
    else()
      set(suffix "${screen}")
      set(size "${screen}")
    endif()
    set(name ${ARG_NAME})
    if(NOT suffix STREQUAL "")
      set(name ${ARG_NAME}_${suffix})
    endif()
    set(language "")
    if(language_count GREATER 0)
      list(GET ARG_LANGUAGES ${index} language)
    endif()
    add_test(NAME ${name}
      COMMAND ${PROJECT_SOURCE_DIR}/tools/xvfb_run.sh -s "-screen 0 ${size}x24" dbus-run-session --
              ${command} ${ARG_ARGS} ${language})
    set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "${environment}")
    if(ARG_SKIP_RETURN_CODE)
      set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${ARG_SKIP_RETURN_CODE})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()
