# -DTQ580_SANITIZE=address  ASan + UBSan, every finding fatal
# -DTQ580_SANITIZE=thread   TSan
# -DTQ580_SANITIZE=fuzz     clang only: ASan + UBSan with libFuzzer's coverage, for tests/fuzz
set(TQ580_SANITIZE "" CACHE STRING "Sanitizer build: address, thread or fuzz")
set(TQ580_SANITIZER_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests/sanitizers)

if(TQ580_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  set(TQ580_SANITIZER_ENV
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_init_order=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${TQ580_SANITIZER_DIR}/lsan.supp:print_suppressions=0")
elseif(TQ580_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # Qt is not instrumented: its threads (D-Bus, posted events) hand data over under
  # futex locks ThreadSanitizer cannot see, so only accesses made by our own code are
  # checked.
  set(TQ580_SANITIZER_ENV
      "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${TQ580_SANITIZER_DIR}/tsan.supp")
elseif(TQ580_SANITIZE STREQUAL "fuzz")
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TQ580_SANITIZE=fuzz needs clang (-DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
  set(TQ580_SANITIZER_ENV "")
elseif(NOT TQ580_SANITIZE STREQUAL "")
  message(FATAL_ERROR "TQ580_SANITIZE must be address, thread or fuzz, not '${TQ580_SANITIZE}'")
else()
  set(TQ580_SANITIZER_ENV "")
endif()
