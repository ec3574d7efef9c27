# A row added to the model table that breaks a rule does not compile, and the
# error names the row (its index and name) and the rule; a sound row compiles.
# cmake -DCXX=<compiler> -DSOURCE_DIR=<project> -P BrokenModelRowTest.cmake
cmake_minimum_required(VERSION 3.20)
# product id | name | rule the error names ("" when it compiles)
set(cases
  "0x5070|fixture-sound-row|"
  "0x5070||NameGiven"
  "0x5070|all|NameIsNotAll"
  "0x5070|keyboard,tkl|NameIsOneWord"
  "0x505B|keyboard-copy|IdsUnique"
  "0x5070|mouse|NameUnique")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}|")
  list(GET fields 0 productId)
  list(GET fields 1 name)
  list(GET fields 2 rule)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} -DROW_PRODUCT_ID=${productId}
            "-DROW_NAME=\"${name}\"" ${SOURCE_DIR}/tests/device/tables/BrokenModelRow.cpp
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(rule STREQUAL "")
    if(NOT result EQUAL 0)
      message("\"${name}\" should compile:\n${errors}")
      math(EXPR failures "${failures} + 1")
    endif()
    continue()
  endif()
  # Every case names the same row: the added one, last in the table.
  string(REGEX MATCH "ModelRowCheck<([0-9]+), ModelRowName{\"${name}\"}, ModelRule::${rule}>"
         named "${errors}")
  if(NOT row)
    set(row "${CMAKE_MATCH_1}")
  endif()
  if(result EQUAL 0 OR NOT named OR NOT CMAKE_MATCH_1 STREQUAL row)
    message("\"${name}\" (${productId}) should fail naming row ${row} and ${rule}:\n${errors}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
