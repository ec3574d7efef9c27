# -DTQ580_FUZZ=ON (clang only): every target gets libFuzzer's coverage
# instrumentation and tools/fuzz builds the fuzz targets. Run them through
# tools/fuzz/run.sh, never from the test suite.
option(TQ580_FUZZ "Build the libFuzzer targets of tools/fuzz (clang)" OFF)
if(TQ580_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TQ580_FUZZ needs clang (CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
