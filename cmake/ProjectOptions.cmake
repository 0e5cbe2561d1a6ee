# Compiler and build-wide settings shared by every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 11)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

# Sanitized trees link the libraries as shared objects: statically, each of some 200 test
# programs carried its own copy of most of the engine and the game (about 300 MB apiece under
# ASan, 28 GB in all, and a quarter of the build spent linking; the ThreadSanitizer tree's 130
# programs 8.5 GB of its 13). Product builds stay static.
option(TARNWICK_SHARED_LIBS "Build the project's libraries as shared objects (sanitized test trees)" OFF)
if(TARNWICK_SHARED_LIBS)
  set(BUILD_SHARED_LIBS ON)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  # All in one directory, so a program's run path names one place: with each library in its own
  # source directory's, the run path listed some 250 directories and the loader tried them in
  # turn for each of the 290 libraries a test program loads (tens of thousands of failed opens
  # at every start).
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lib")
endif()
# The system packages' imported targets are seen from every directory (the pkg-config ones are
# made GLOBAL where they are looked up): a program linked from the object files of the libraries
# it reaches (tarnwick_link_from_objects) links their system libraries itself, named in the
# libraries' own directories.
set(CMAKE_FIND_PACKAGE_TARGETS_GLOBAL ON)

option(TARNWICK_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
option(TARNWICK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TARNWICK_SANITIZE_THREAD "Build with ThreadSanitizer (exclusive with TARNWICK_SANITIZE)" OFF)
option(TARNWICK_BUILD_TESTS "Build the GoogleTest executables" ON)
# A build that runs only some tests (CI's GCC tree runs the cheats' tests) skips the rest.
set(TARNWICK_TEST_FILTER "" CACHE STRING "Regular expression: build only the test executables whose name matches, and of a joined group only the matching members (empty: all)")
option(TARNWICK_BUILD_BENCHMARKS "Build the Google Benchmark executables under bench/" ON)
# The benchmarks stand on the tests' fixtures and worlds: a tree with them builds the tests too.
if(TARNWICK_BUILD_BENCHMARKS AND NOT TARNWICK_BUILD_TESTS)
  message(STATUS "Benchmarks on: the tests are built too (the benchmarks share their fixtures)")
  set(TARNWICK_BUILD_TESTS ON)
endif()
# The loopback backend (scripts/play --online) is built with the product: it stands on the
# tests' worlds, so a tree without tests configures their support libraries too, but its default
# build makes no test program (the filter matches none).
option(TARNWICK_BUILD_LOOPBACK_BACKEND "Build the loopback backend the player plays online against" ON)
if(TARNWICK_BUILD_LOOPBACK_BACKEND AND NOT TARNWICK_BUILD_TESTS)
  message(STATUS "Loopback backend on: the test support is configured, no test program is built")
  set(TARNWICK_BUILD_TESTS ON)
  if(NOT TARNWICK_TEST_FILTER)
    set(TARNWICK_TEST_FILTER "^$")
  endif()
endif()
# Test programs' own sources without debug information (the sanitized CI trees): a tenth less
# compile time per test unit, and tests are half the units of a tree. The libraries under test
# keep the preset's line tables, so a sanitizer's report still names file and line in their
# sources; frames of a test unit's own code (its bodies and the header templates compiled into
# it) show the function alone, and a failed assertion prints its file and line either way.
option(TARNWICK_TEST_DEBUG_INFO "Compile the test programs' own sources with the preset's debug information" ON)
# The UBSan checks the asan tree leaves out (why: beside -fsanitize below).
set(TARNWICK_UBSAN_SKIP "alignment,null" CACHE STRING "UBSan checks the asan tree leaves out (comma-separated; empty keeps every check)")
# In the asan tree the test programs' own sources compile with AddressSanitizer only (UBSan
# checks the libraries under test): UBSan was a quarter of a test unit's compile time.
option(TARNWICK_TEST_UBSAN "Compile the test programs' own sources with UBSan too (asan tree)" OFF)
# Whether the asan tree can detect a use of a function's locals after it returned: on, every
# function with a stack frame carries the fake-stack path that
# ASAN_OPTIONS=detect_stack_use_after_return=1 turns on at run time; off, it is not compiled in.
option(TARNWICK_ASAN_USE_AFTER_RETURN "Compile AddressSanitizer's stack-use-after-return path in (asan tree)" OFF)
# A target's sources share most of their headers and template instantiations, so a target
# compiles best as one unit. Sixty-four sources hold every target but the largest.
set(TARNWICK_JUMBO_BATCH 64 CACHE STRING "Sources per jumbo unit of a library; 0 builds every source alone")
set(TARNWICK_TEST_JUMBO_BATCH 64 CACHE STRING "Sources per jumbo unit of a test program; 0 builds every source alone")
set(TARNWICK_TEST_GROUP_BATCH 32 CACHE STRING "Sources per jumbo unit of a joined test program (a group's units hold several programs' headers)")
option(TARNWICK_TEST_GROUPS "Join the test programs that name a GROUP into one executable per group (CTest still runs each alone)" ON)
# A target whose sources still reuse file-local names (tarnwick_small_jumbo) compiles in batches
# of this size instead.
set(TARNWICK_SMALL_JUMBO_BATCH 12 CACHE STRING "Sources per jumbo unit of a target marked with tarnwick_small_jumbo")
# The libraries share one precompiled header of the standard headers they include most (a
# fifth less compile time per library unit). Off by default under GCC: GCC 12 at -O1, given
# the standard headers from a precompiled header, reports false -Warray-bounds errors in
# std::string's copies all over the tree. The ci preset, at -Og, compiles clean with it and
# turns it on (warnings as errors there).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_tarnwick_library_pch_default ON)
else()
  set(_tarnwick_library_pch_default OFF)
endif()
option(TARNWICK_LIBRARY_PCH "Precompile the common standard headers once for every library"
       ${_tarnwick_library_pch_default})
# The libraries a player run spends most of its time in (the script run time, objects, loading,
# the scene, drawing, the UI widgets), compiled at -O1 in the sanitized test tree: the headless
# player runs are most of the suite's time, and at -O0 every container access and reference count
# in them is a call. Chosen from a profile of those runs, against each library's compile time at
# -O1 (about twice its -O0 time): the rest of the engine and the game stay unoptimised. Also
# libraries whose tests spent most of their time in them at -O0: the navigation run time's
# vector arithmetic (the crowd's tests), the LZ4 container's decoder, whose buffer grows element
# by element there, the LZMA decoder (the web streams') and the rules' foundation (the warfare
# tests' random draws).
option(TARNWICK_OPTIMISE_HOT_LIBRARIES "Compile the libraries of TARNWICK_HOT_LIBRARIES at -O1" OFF)
set(TARNWICK_HOT_LIBRARIES
  ferrox_rt ferrox_corlib_core ondra_core_base ondra_core_baseobject ondra_core_files
  ondra_core_math ondra_core_utilities ondra_ferrox ondra_fonts ondra_gfxdevice
  ondra_gfxdevice_gles ondra_gfxdevice_gles30 ondra_input ondra_lzma_decoder ondra_meshes
  ondra_navruntime ondra_persistence ondra_physics ondra_player ondra_scene ondra_script_bindings
  ondra_scriptfields ondra_serialize ondra_shaders ondra_time ondra_utilities platform_physics
  vorn_clientkit_compression vorn_plexa vorn_ui_widgets)
# Debug cheats (the player's and the alliance's cheat records); never in a release build.
option(TARNWICK_CHEATS "Build the debug cheats into the game rules" OFF)
option(TARNWICK_BUILD_FUZZERS "Build the libFuzzer targets under fuzz/ (Clang only)" OFF)

# A faster linker where one is installed: mold, else lld, else the compiler's default. Linking
# some 150 test programs is a large share of a cold build.
option(TARNWICK_FAST_LINKER "Link with mold or lld when either is installed" ON)
if(TARNWICK_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" TARNWICK_HAVE_MOLD)
  if(TARNWICK_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  else()
    check_linker_flag(CXX "-fuse-ld=lld" TARNWICK_HAVE_LLD)
    if(TARNWICK_HAVE_LLD)
      add_link_options(-fuse-ld=lld)
    endif()
  endif()
endif()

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
  # UBSan's alignment and null checks stay off (TARNWICK_UBSAN_SKIP): together they were a sixth
  # of a library unit's compile time and more than a quarter of its code. AddressSanitizer
  # reports every dereference of a null pointer as a fault with its stack, the script run time
  # raises its own exception for a call through a null reference, and the x86-64 machines this
  # tree runs on load misaligned values in hardware.
  if(TARNWICK_UBSAN_SKIP)
    add_compile_options(-fno-sanitize=${TARNWICK_UBSAN_SKIP})
  endif()
  # Clang's default builds every function with a stack frame to ask, on entry, whether the run
  # time moves its locals to a fake stack (stack-use-after-return detection), which only
  # ASAN_OPTIONS=detect_stack_use_after_return=1 turns on and no run of this tree sets. Without
  # that path a unit compiled about 3% faster and its code was 6% smaller
  # (TARNWICK_ASAN_USE_AFTER_RETURN puts it back).
  if(NOT TARNWICK_ASAN_USE_AFTER_RETURN)
    add_compile_options(-fsanitize-address-use-after-return=never)
  endif()
  add_link_options(-fsanitize=address,undefined)
  # UBSan's function check (calls through function pointers) tags every function with the type
  # information of its signature, a weak symbol in every library that has a function of that
  # type: about a third of what the dynamic loader looked up when a test program started
  # (some 280,000 of 800,000 lookups, most of a second per program). The libraries keep their
  # copies local: the check compares the types' names where the addresses differ, as
  # std::type_info's own comparison does, and nothing else needs one address per function type.
  if(TARNWICK_SHARED_LIBS)
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/local-function-typeinfo.map>")
  endif()
endif()
if(TARNWICK_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARNWICK_BUILD_FUZZERS needs Clang (libFuzzer); use the asan preset")
  endif()
  # Coverage instrumentation for the libraries a fuzz target names as the code under test (its
  # DEPS and COVER lists; not only the fuzz targets' own sources): the fuzzers steer by the
  # branches of that code. Which libraries those are is known once the whole tree is read
  # (`_tarnwick_mark_fuzz_coverage` sets TARNWICK_FUZZ_COVERAGE on them); the others, the
  # libraries those link in turn among them, compile without the hooks, which cost about a third
  # of a sanitized unit's compile time. Executables
  # that link the libraries without libFuzzer (the tests) get the coverage hooks' default bodies
  # from the sanitizer run time; their own sources (and the tests' precompiled header) are not
  # instrumented.
  add_compile_options(
    "$<$<AND:$<IN_LIST:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY;SHARED_LIBRARY>,$<BOOL:$<TARGET_PROPERTY:TARNWICK_FUZZ_COVERAGE>>,$<NOT:$<BOOL:$<TARGET_PROPERTY:TARNWICK_NO_FUZZ_COVERAGE>>>>:-fsanitize=fuzzer-no-link>")
  # A library a fuzz target reaches may still set the target property TARNWICK_NO_FUZZ_COVERAGE
  # (Clang 14 cannot instrument some of them: "Cannot represent a difference across sections").
endif()
if(TARNWICK_SANITIZE_THREAD)
  if(TARNWICK_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# The heap under the engine's labelled allocators: mimalloc (per-thread heaps; a labelled
# small allocation costs less than a bare glibc malloc there) or glibc's malloc, kept for
# comparison. Debian's mimalloc replaces malloc for the whole process once linked. Sanitizer
# builds always use glibc: the sanitizers replace malloc and only see what goes through it.
set(TARNWICK_ALLOCATOR "" CACHE STRING "Heap under the labelled allocators: mimalloc or glibc (empty: mimalloc when found)")
set_property(CACHE TARNWICK_ALLOCATOR PROPERTY STRINGS "" mimalloc glibc)
set(TARNWICK_ALLOCATOR_IN_USE glibc)
if(TARNWICK_SANITIZE OR TARNWICK_SANITIZE_THREAD)
  if(TARNWICK_ALLOCATOR STREQUAL "mimalloc")
    message(STATUS "TARNWICK_ALLOCATOR=mimalloc ignored: sanitizer builds use glibc's malloc")
  endif()
elseif(TARNWICK_ALLOCATOR STREQUAL "" OR TARNWICK_ALLOCATOR STREQUAL "mimalloc")
  find_package(mimalloc 2.0 QUIET)
  if(mimalloc_FOUND)
    set(TARNWICK_ALLOCATOR_IN_USE mimalloc)
  elseif(TARNWICK_ALLOCATOR STREQUAL "mimalloc")
    message(FATAL_ERROR "TARNWICK_ALLOCATOR=mimalloc but mimalloc was not found (libmimalloc-dev)")
  endif()
elseif(NOT TARNWICK_ALLOCATOR STREQUAL "glibc")
  message(FATAL_ERROR "TARNWICK_ALLOCATOR must be mimalloc or glibc, not '${TARNWICK_ALLOCATOR}'")
endif()
message(STATUS "Labelled allocators on: ${TARNWICK_ALLOCATOR_IN_USE}")

find_package(Threads REQUIRED)
if(TARNWICK_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TARNWICK_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
