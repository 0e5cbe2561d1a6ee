# Compiler and build-wide settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

option(TARNWICK_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(TARNWICK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TARNWICK_BUILD_TESTS "Build the GoogleTest executables" ON)
option(TARNWICK_BUILD_BENCHMARKS "Build the Google Benchmark executables under bench/" ON)
set(TARNWICK_UNITY_BATCH 6 CACHE STRING "Sources per unity unit of a library; 0 builds every source alone")
option(TARNWICK_BUILD_FUZZERS "Build the libFuzzer targets under fuzz/ (Clang only)" OFF)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# The game rules must reproduce the server's float results bit for bit:
# no fused multiply-add contraction and never -ffast-math.
add_compile_options(-ffp-contract=off -fno-fast-math)
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
if(TARNWICK_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

if(TARNWICK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)
if(TARNWICK_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TARNWICK_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
