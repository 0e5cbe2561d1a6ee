# Helpers that give every subsystem the same shape: one library (static, or shared in
# the sanitized trees), one GoogleTest executable beside it, registered with CTest.

# Every configure lays out the include roots afresh, so a library that is gone leaves no
# headers behind.
file(REMOVE_RECURSE ${CMAKE_BINARY_DIR}/include ${CMAKE_BINARY_DIR}/include-private
                    ${CMAKE_BINARY_DIR}/header-check)

# The project libraries (static or shared) that the link items reach, directly or through other
# libraries, in the order first met, into `libraries_var`; the imported targets and the plain
# items (system libraries, flags) met on the way into `outside_var`. Object files given as link
# items ($<TARGET_OBJECTS:x>) and the "::@" markers of the directory a link call came from are
# left out. Complete only once the whole tree is read.
function(_tarnwick_link_closure items libraries_var outside_var)
  set(pending ${items})
  set(seen)
  set(libraries)
  set(outside)
  while(pending)
    list(POP_FRONT pending item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^(\\$<TARGET_OBJECTS:|::@)" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${item}")
    if(NOT TARGET "${item}")
      list(APPEND outside "${item}")
      continue()
    endif()
    get_target_property(aliased "${item}" ALIASED_TARGET)
    if(aliased)
      list(APPEND pending "${aliased}")
      continue()
    endif()
    get_target_property(imported "${item}" IMPORTED)
    if(imported)
      list(APPEND outside "${item}")
      continue()
    endif()
    get_target_property(type "${item}" TYPE)
    if(type MATCHES "^(STATIC|SHARED)_LIBRARY$")
      list(APPEND libraries "${item}")
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links "${item}" LINK_LIBRARIES)
      if(links)
        list(APPEND pending ${links})
      endif()
    endif()
    get_target_property(interface_links "${item}" INTERFACE_LINK_LIBRARIES)
    if(interface_links)
      list(APPEND pending ${interface_links})
    endif()
  endwhile()
  set(${libraries_var} ${libraries} PARENT_SCOPE)
  set(${outside_var} ${outside} PARENT_SCOPE)
endfunction()

# The fuzzers' coverage hooks go into the libraries each fuzz target names as the code it steers
# by (its DEPS and COVER lists; ProjectOptions.cmake), not into everything those
# link in turn: through the player or the game's application library that would be nearly every
# library, each unit compiling about a half slower and every test program running its hooks.
# Known once the whole tree is read: deferred here, before any library, so it runs before the
# libraries' deferred header choice below, which depends on it.
function(_tarnwick_mark_fuzz_coverage)
  get_property(fuzz_targets GLOBAL PROPERTY TARNWICK_FUZZ_TARGETS)
  foreach(fuzz_target IN LISTS fuzz_targets)
    get_target_property(covered "${fuzz_target}" TARNWICK_FUZZ_COVER)
    foreach(library IN LISTS covered)
      if(NOT TARGET "${library}")
        continue()
      endif()
      get_target_property(imported "${library}" IMPORTED)
      get_target_property(type "${library}" TYPE)
      if(NOT imported AND type MATCHES "^(STATIC|SHARED)_LIBRARY$")
        set_target_properties("${library}" PROPERTIES TARNWICK_FUZZ_COVERAGE ON)
      endif()
    endforeach()
  endforeach()
endfunction()
if(TARNWICK_BUILD_FUZZERS)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _tarnwick_mark_fuzz_coverage)
endif()

# Adds to the list the directories below its entries that hold headers but no sources of
# their own (and no CMakeLists.txt, tests or test support): they belong to the library whose
# sources sit nearest above them.
function(_tarnwick_header_only_subdirectories list_var)
  set(dirs ${${list_var}})
  set(result ${dirs})
  foreach(top IN LISTS dirs)
    # Only the headers are watched: a file that is none (a test's output, Python's byte code
    # beside a test script) written below a library's directory must not make the next build
    # configure again. A new source needs an edited build file anyway.
    file(GLOB_RECURSE below_headers CONFIGURE_DEPENDS "${top}/*.h" "${top}/*.inc")
    set(below)
    foreach(header IN LISTS below_headers)
      get_filename_component(dir "${header}" DIRECTORY)
      list(APPEND below "${dir}")
    endforeach()
    list(REMOVE_DUPLICATES below)
    foreach(dir IN LISTS below)
      if(dir MATCHES "/(tests|testing|golden)(/|$)")
        continue()
      endif()
      file(GLOB own_sources "${dir}/*.cpp")
      file(GLOB own_headers "${dir}/*.h" "${dir}/*.inc")
      if(own_sources OR NOT own_headers)
        continue()
      endif()
      # Walk up to `top`: an intermediate directory with sources or its own build file owns it.
      set(owned_here TRUE)
      get_filename_component(parent "${dir}" DIRECTORY)
      while(NOT parent STREQUAL top)
        file(GLOB parent_sources "${parent}/*.cpp")
        if(parent_sources OR EXISTS "${parent}/CMakeLists.txt")
          set(owned_here FALSE)
          break()
        endif()
        get_filename_component(parent "${parent}" DIRECTORY)
      endwhile()
      if(owned_here AND NOT EXISTS "${dir}/CMakeLists.txt")
        list(APPEND result "${dir}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${list_var} ${result} PARENT_SCOPE)
endfunction()

# tarnwick_jumbo(<target>...)
# Jumbo units: the sources of a target share most of their headers and template
# instantiations, so compiling them a few at a time in one unit saves a large share of the
# build. TARNWICK_JUMBO_BATCH=0 turns it off (for a build that pinpoints errors). Every library
# has it; tools and test-support targets made with add_library/add_executable call it. A
# source that cannot share a unit sets SKIP_UNITY_BUILD_INCLUSION. CMake's properties keep
# CMake's own names.
function(tarnwick_jumbo)
  if(TARNWICK_JUMBO_BATCH GREATER 0)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${TARNWICK_JUMBO_BATCH})
  endif()
endfunction()

# tarnwick_small_jumbo(<target>...)
# A target two of whose sources define the same file-local name (a helper, an alias, a
# file-scope using-directive) compiles in smaller batches (TARNWICK_SMALL_JUMBO_BATCH), in
# which those sources do not share a unit. Naming the helpers apart lets the target drop this.
function(tarnwick_small_jumbo)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target}) # a test program in a tree without tests
      continue()
    endif()
    get_target_property(batched ${target} UNITY_BUILD)
    if(batched)
      set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TARNWICK_SMALL_JUMBO_BATCH})
    endif()
  endforeach()
endfunction()

# tarnwick_optimise_if_hot(<target>): -O1 for a library of TARNWICK_HOT_LIBRARIES where
# TARNWICK_OPTIMISE_HOT_LIBRARIES is on (tarnwick_library calls it; a library made with
# add_library calls it itself).
function(tarnwick_optimise_if_hot name)
  if(TARNWICK_OPTIMISE_HOT_LIBRARIES AND name IN_LIST TARNWICK_HOT_LIBRARIES)
    target_compile_options(${name} PRIVATE -O1)
    set_property(TARGET ${name} PROPERTY TARNWICK_OPTIMISED ON)
  endif()
endfunction()

# tarnwick_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...] [PUBLIC_INCLUDE <root>]
#                   [PRIVATE_HEADERS ...])
# A library's headers are the *.h and *.inc files in the directories of its sources and in
# the header-only directories below them. They are included as "<path from root>/<Header>.h", the root defaulting to
# the directory above the library's own. Each library gets an include root of its own,
# build/<preset>/include/<name>/, holding links to its public headers only: code sees a
# header only if its library links the header's library, so an include the layering does
# not allow fails to compile. PRIVATE_HEADERS (file names) are seen only by the library's
# own sources and by its tests.
function(tarnwick_library name)
  cmake_parse_arguments(ARG "" "PUBLIC_INCLUDE" "SOURCES;DEPS;PRIVATE_DEPS;PRIVATE_HEADERS" ${ARGN})
  # Static, or shared where TARNWICK_SHARED_LIBS is on (BUILD_SHARED_LIBS).
  add_library(${name} ${ARG_SOURCES})
  tarnwick_optimise_if_hot(${name})
  tarnwick_jumbo(${name})
  if(TARNWICK_LIBRARY_PCH)
    get_target_property(options ${name} COMPILE_OPTIONS)
    set_property(TARGET ${name} PROPERTY TARNWICK_COMMON_OPTIONS "${options}")
    # Attached once the whole tree is read: whether the fuzzers' coverage hooks go into the
    # library (TARNWICK_FUZZ_COVERAGE, TARNWICK_NO_FUZZ_COVERAGE) decides which shared header its
    # flags match.
    # (A deferred call expands its arguments when it runs, hence the name spelled out here.)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                                             CALL _tarnwick_library_reuse_pch [[${name}]])")
  endif()
  if(NOT ARG_PUBLIC_INCLUDE)
    set(ARG_PUBLIC_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/..)
  endif()
  get_filename_component(root "${ARG_PUBLIC_INCLUDE}" ABSOLUTE)

  set(header_dirs)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(source_dir "${source}" DIRECTORY)
    list(APPEND header_dirs "${source_dir}")
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  _tarnwick_header_only_subdirectories(header_dirs)

  set(public_root ${CMAKE_BINARY_DIR}/include/${name})
  set(private_root ${CMAKE_BINARY_DIR}/include-private/${name})
  file(MAKE_DIRECTORY ${public_root} ${private_root})
  foreach(dir IN LISTS header_dirs)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.inc)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH relative "${root}" "${header}")
      get_filename_component(relative_dir "${relative}" DIRECTORY)
      get_filename_component(file_name "${header}" NAME)
      file(MAKE_DIRECTORY ${private_root}/${relative_dir})
      file(CREATE_LINK "${header}" ${private_root}/${relative} SYMBOLIC)
      if(NOT file_name IN_LIST ARG_PRIVATE_HEADERS)
        file(MAKE_DIRECTORY ${public_root}/${relative_dir})
        file(CREATE_LINK "${header}" ${public_root}/${relative} SYMBOLIC)
      endif()
    endforeach()
  endforeach()

  target_include_directories(${name} PUBLIC ${public_root} PRIVATE ${private_root})
  set_property(TARGET ${name} PROPERTY TARNWICK_PRIVATE_INCLUDE ${private_root})
  # What scripts/check-headers needs to compile each public header on its own: the
  # library's full include path and definitions, as its own sources see them.
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/header-check/${name}.flags CONTENT
    "-I$<JOIN:$<TARGET_PROPERTY:${name},INCLUDE_DIRECTORIES>,\n-I>\n-D$<JOIN:$<TARGET_PROPERTY:${name},COMPILE_DEFINITIONS>,\n-D>\n")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# The standard headers most library sources include, precompiled once per tree and reused by
# every library: each jumbo unit otherwise spends a second or two parsing them again. A
# library reuses the header only if it compiles with the same flags as the holder (the
# precompiled header refuses, or under GCC silently ignores, a unit whose flags differ), so
# the libraries with the fuzzers' coverage hooks get a holder of their own, and so do the
# optimised ones (TARNWICK_HOT_LIBRARIES), with and without the hooks.
set(_tarnwick_library_pch_headers
  <algorithm> <array> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <functional> <limits> <map> <memory> <mutex> <new> <optional> <set> <span> <string>
  <string_view> <type_traits> <unordered_map> <utility> <vector>)
function(_tarnwick_library_pch_holder holder covered optimised)
  if(NOT TARGET ${holder})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/${holder}.cpp
         CONTENT "// Holds the libraries' precompiled header.\n")
    add_library(${holder} STATIC ${CMAKE_BINARY_DIR}/${holder}.cpp)
    target_precompile_headers(${holder} PRIVATE ${_tarnwick_library_pch_headers})
    if(covered)
      set_target_properties(${holder} PROPERTIES TARNWICK_FUZZ_COVERAGE ON)
    endif()
    if(optimised)
      target_compile_options(${holder} PRIVATE -O1)
    endif()
  endif()
endfunction()

function(_tarnwick_library_reuse_pch name)
  get_target_property(covered ${name} TARNWICK_FUZZ_COVERAGE)
  get_target_property(no_coverage ${name} TARNWICK_NO_FUZZ_COVERAGE)
  get_target_property(options ${name} COMPILE_OPTIONS)
  get_target_property(common_options ${name} TARNWICK_COMMON_OPTIONS)
  get_target_property(optimised ${name} TARNWICK_OPTIMISED)
  # A library that adds flags of its own (-w, its own coverage hooks) parses the headers itself.
  if(NOT "${options}" STREQUAL "${common_options}")
    return()
  endif()
  set(holder tarnwick_library_pch)
  if(TARNWICK_BUILD_FUZZERS AND covered AND NOT no_coverage)
    string(APPEND holder _covered)
    set(covered ON)
  else()
    set(covered OFF)
  endif()
  if(optimised)
    string(APPEND holder _optimised)
  endif()
  _tarnwick_library_pch_holder(${holder} ${covered} "${optimised}")
  target_precompile_headers(${name} REUSE_FROM ${holder})
  # Likewise a source with flags of its own.
  get_target_property(sources ${name} SOURCES)
  get_target_property(source_dir ${name} SOURCE_DIR)
  foreach(source IN LISTS sources)
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    get_source_file_property(source_options ${source} TARGET_DIRECTORY ${name} COMPILE_OPTIONS)
    if(source_options)
      set_source_files_properties(${source} TARGET_DIRECTORY ${name} PROPERTIES
                                  SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Tests (and test-support libraries) may see the private headers of the libraries they link
# directly.
function(_tarnwick_see_private_headers target)
  foreach(dep IN LISTS ARGN)
    if(NOT dep MATCHES "::|^-")
      target_include_directories(${target} PRIVATE
        $<$<TARGET_EXISTS:${dep}>:$<TARGET_PROPERTY:${dep},TARNWICK_PRIVATE_INCLUDE>>)
    endif()
  endforeach()
endfunction()

function(_tarnwick_test_compile_options target)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release|MinSizeRel)$")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  # Comes after the preset's -g flags, so it wins.
  if(NOT TARNWICK_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE -g0)
  endif()
  # The test programs' own units carry AddressSanitizer alone: UBSan's checks were about a
  # quarter of such a unit's compile time and half its code, and what they guard is the test
  # code itself. The libraries under test, and the test-support libraries, keep every check.
  if(TARNWICK_SANITIZE AND NOT TARNWICK_TEST_UBSAN)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
endfunction()

# The test framework's headers, precompiled once and reused by every test executable.
if(TARNWICK_BUILD_TESTS)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/tarnwick_test_pch.cpp CONTENT "// Holds the tests' precompiled header.\n")
  add_library(tarnwick_test_pch STATIC ${CMAKE_BINARY_DIR}/tarnwick_test_pch.cpp)
  target_link_libraries(tarnwick_test_pch PRIVATE GTest::gtest GTest::gmock)
  _tarnwick_test_compile_options(tarnwick_test_pch)
  target_precompile_headers(tarnwick_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # The test programs reuse this header, so both compile as plain (not position-independent)
  # code: a precompiled header carries that setting and refuses a unit that differs.
  set_target_properties(tarnwick_test_pch PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endif()

# The measured run time of the slowest test programs (cmake/test-costs.txt), as CTest's COST:
# CTest starts the costliest tests first. Without it a fresh tree (no cost data of an earlier
# run yet) runs them in the order they are declared, and a long program that happens to be
# declared late runs alone at the end while the other processors idle.
if(TARNWICK_BUILD_TESTS AND EXISTS ${PROJECT_SOURCE_DIR}/cmake/test-costs.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/test-costs.txt)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/test-costs.txt _tarnwick_cost_lines REGEX "^[^#]")
  foreach(line IN LISTS _tarnwick_cost_lines)
    if(line MATCHES "^([A-Za-z0-9_]+)[ \t]+([0-9]+)")
      set_property(GLOBAL PROPERTY TARNWICK_TEST_COST_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
  endforeach()
endif()

# tarnwick_tests(<name> SOURCES ... DEPS ... [OPTIMISED_SOURCES ...] [ALONE])
# One test executable per library; CTest runs the executables in parallel.
function(tarnwick_tests name)
  if(NOT TARNWICK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "ALONE" "GROUP" "SOURCES;DEPS;LABELS;OPTIMISED_SOURCES" ${ARGN})
  # What the derivation of the ThreadSanitizer list reads (tarnwick_write_test_programs).
  set(own "")
  foreach(source IN LISTS ARG_SOURCES ARG_OPTIMISED_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE)
    list(APPEND own "${path}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TARNWICK_TEST_PROGRAMS ${name})
  set_property(GLOBAL PROPERTY TARNWICK_TEST_PROGRAM_${name}_SOURCES "${own}")
  set_property(GLOBAL PROPERTY TARNWICK_TEST_PROGRAM_${name}_DEPS "${ARG_DEPS}")
  if(ARG_GROUP AND TARNWICK_TEST_GROUPS)
    set_property(GLOBAL PROPERTY TARNWICK_TEST_PROGRAM_${name}_TARGET tarnwick_test_group_${ARG_GROUP})
  else()
    set_property(GLOBAL PROPERTY TARNWICK_TEST_PROGRAM_${name}_TARGET ${name})
  endif()
  if(ARG_GROUP AND TARNWICK_TEST_GROUPS)
    _tarnwick_group_member(${name})
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES} ${ARG_OPTIMISED_SOURCES})
  # Test sources compile in jumbo batches too (TARNWICK_TEST_JUMBO_BATCH): each one parses
  # the test framework and the library headers again, which is most of its compile time.
  # ALONE keeps a target's sources apart (files whose code shares names outside a
  # TARNWICK_TEST_UNIT namespace: fixtures declared in headers, global forward declarations).
  # A test file may put its code in `namespace TARNWICK_TEST_UNIT { ... }`, a namespace named
  # for the file alone, so that files of one program may reuse helper names in a batch.
  if(TARNWICK_TEST_JUMBO_BATCH GREATER 0 AND NOT ARG_ALONE)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${TARNWICK_TEST_JUMBO_BATCH}
                          UNITY_BUILD_UNIQUE_ID TARNWICK_TEST_UNIT)
    set(separate_sources ${ARG_OPTIMISED_SOURCES})
  else()
    set(separate_sources ${ARG_SOURCES} ${ARG_OPTIMISED_SOURCES})
  endif()
  foreach(source IN LISTS separate_sources)
    get_filename_component(path "${source}" ABSOLUTE)
    string(MD5 unit "${path}")
    set_property(SOURCE ${source} TARGET_DIRECTORY ${name} APPEND PROPERTY
                 COMPILE_DEFINITIONS TARNWICK_TEST_UNIT=tarnwick_test_unit_${unit})
  endforeach()
  # Outside the filter the executable stays a target (its directory may configure it further)
  # that the default build skips.
  if(TARNWICK_TEST_FILTER AND NOT name MATCHES "${TARNWICK_TEST_FILTER}")
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  _tarnwick_see_private_headers(${name} ${ARG_DEPS})
  # Test code is built for a short compile, not for speed: the libraries under test keep
  # the preset's optimisation, the test bodies (mostly expanded assertion macros) are not
  # optimised, and the test framework's headers are parsed once per executable.
  _tarnwick_test_compile_options(${name})
  target_precompile_headers(${name} REUSE_FROM tarnwick_test_pch)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  # Tests whose work is heavy computation (exhaustive sweeps, megabytes decoded) keep the
  # preset's optimisation, and -O1 in the sanitized trees: there the rest is unoptimised, where
  # every element access of a loop is a call. The shared header was precompiled unoptimised, so
  # they parse the headers themselves.
  if(ARG_OPTIMISED_SOURCES)
    set(optimise "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O2>")
    if(TARNWICK_OPTIMISE_HOT_LIBRARIES OR TARNWICK_SANITIZE_THREAD)
      set(optimise "$<IF:$<CONFIG:RelWithDebInfo,Release,MinSizeRel>,-O2,-O1>")
    endif()
    set_source_files_properties(${ARG_OPTIMISED_SOURCES} TARGET_DIRECTORY ${name} PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS "${optimise}")
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  _tarnwick_test_properties(${name})
endfunction()

# What every test program's CTest test carries (called with tarnwick_tests' ARG_ variables).
macro(_tarnwick_test_properties name)
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  get_property(cost GLOBAL PROPERTY TARNWICK_TEST_COST_${name})
  if(cost)
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endmacro()

# tarnwick_tests(... GROUP <group>): the program is a member of a joined program,
# tarnwick_test_group_<group>, built once for all its members by tarnwick_test_groups() (the
# top-level list calls it last). Each member's sources compile in the group's jumbo units,
# which parse the headers and emit the shared code once for the whole group instead of once
# per program, and the group links once. CTest still runs each member as a test of its own
# name, in a process of its own (JoinedTestProgram.h), from its own directory. Members take
# no ALONE or OPTIMISED_SOURCES and are not configured further as targets; they define no main
# and no global test environment of their own class (every member's process would set it up;
# AddRuntimeEnvironment's start is kept to its own member's), and their file-scope names and
# test names must differ from the other members' (one unit holds them).
function(_tarnwick_group_member name)
  if(ARG_ALONE OR ARG_OPTIMISED_SOURCES)
    message(FATAL_ERROR "${name}: a member of a test group takes no ALONE or OPTIMISED_SOURCES")
  endif()
  set(group tarnwick_test_group_${ARG_GROUP})
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path "${source}" ABSOLUTE)
    list(APPEND sources "${path}")
    # A source of two members would be compiled twice into one program.
    get_property(taken GLOBAL PROPERTY TARNWICK_TEST_GROUP_${ARG_GROUP}_SOURCES)
    if(path IN_LIST taken)
      message(FATAL_ERROR "${name}: ${source} is a source of another member of the test group "
                          "${ARG_GROUP}")
    endif()
    set_property(GLOBAL APPEND PROPERTY TARNWICK_TEST_GROUP_${ARG_GROUP}_SOURCES "${path}")
    # What one member would do to every member's process: its own main, an environment of
    # its own (AddRuntimeEnvironment's start is kept to its member; a derived one is not).
    file(STRINGS "${path}" found REGEX "int main\\(|AddGlobalTestEnvironment")
    if(found)
      message(FATAL_ERROR "${name}: ${source} defines a main or a global test environment, "
                          "so it cannot be a member of the test group ${ARG_GROUP}")
    endif()
  endforeach()
  get_property(groups GLOBAL PROPERTY TARNWICK_TEST_GROUPS)
  if(NOT ARG_GROUP IN_LIST groups)
    set_property(GLOBAL APPEND PROPERTY TARNWICK_TEST_GROUPS ${ARG_GROUP})
  endif()
  set_property(GLOBAL APPEND PROPERTY TARNWICK_TEST_GROUP_${ARG_GROUP}_MEMBERS ${name})
  set_property(GLOBAL APPEND PROPERTY TARNWICK_TEST_GROUP_${ARG_GROUP}_DEPS ${ARG_DEPS})
  set_property(GLOBAL PROPERTY TARNWICK_TEST_MEMBER_${name}_SOURCES "${sources}")
  add_test(NAME ${name} COMMAND ${group} --member=${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  _tarnwick_test_properties(${name})
endfunction()

# Builds each group's joined program from its members' sources (see _tarnwick_group_member).
function(tarnwick_test_groups)
  if(NOT TARNWICK_BUILD_TESTS)
    return()
  endif()
  get_property(groups GLOBAL PROPERTY TARNWICK_TEST_GROUPS)
  foreach(group IN LISTS groups)
    _tarnwick_test_group(${group})
  endforeach()
endfunction()

function(_tarnwick_test_group group)
  set(target tarnwick_test_group_${group})
  set(dir ${CMAKE_BINARY_DIR}/test-groups/${group})
  get_property(members GLOBAL PROPERTY TARNWICK_TEST_GROUP_${group}_MEMBERS)
  get_property(deps GLOBAL PROPERTY TARNWICK_TEST_GROUP_${group}_DEPS)
  # A tree that builds only some tests (TARNWICK_TEST_FILTER) joins only the group's members it
  # runs, with their libraries: the ThreadSanitizer tree ran 43 of the 84 members of the groups
  # it built. A group none of whose members match keeps them all (its target is left out of the
  # default build, below).
  if(TARNWICK_TEST_FILTER)
    set(wanted_members "")
    set(wanted_deps "")
    foreach(member IN LISTS members)
      if(member MATCHES "${TARNWICK_TEST_FILTER}")
        list(APPEND wanted_members ${member})
        get_property(member_deps GLOBAL PROPERTY TARNWICK_TEST_PROGRAM_${member}_DEPS)
        list(APPEND wanted_deps ${member_deps})
      endif()
    endforeach()
    if(wanted_members)
      set(members ${wanted_members})
      set(deps ${wanted_deps})
    endif()
  endif()
  list(REMOVE_DUPLICATES deps)
  # The jumbo units: each member's sources in turn, its script image renamed for the member
  # (the main below picks the running member's), each file in a namespace name of its own
  # (TARNWICK_TEST_UNIT, as in any test program's jumbo unit).
  set(batch ${TARNWICK_TEST_GROUP_BATCH})
  if(NOT TARNWICK_TEST_JUMBO_BATCH GREATER 0 OR NOT batch GREATER 0)
    set(batch 1)
  endif()
  # (Code is kept in strings, never in lists: its semicolons would split them.)
  string(CONCAT header "// Generated by tarnwick_test_groups(): the test programs of the group "
         "\"${group}\".\nstruct EngineApiTestImage;\n")
  set(unit_files "")
  set(unit "")
  set(count 0)
  set(declarations "")
  set(tables "")
  set(entries "")
  set(images "")
  foreach(member IN LISTS members)
    get_property(sources GLOBAL PROPERTY TARNWICK_TEST_MEMBER_${member}_SOURCES)
    set(image EngineApiTestGameImage_${member})
    string(APPEND declarations
           "__attribute__((weak)) const EngineApiTestImage& ${image}();\n")
    string(APPEND images "      &${image},\n")
    set(table "")
    foreach(source IN LISTS sources)
      string(MD5 hash "${source}")
      string(APPEND unit "#define EngineApiTestGameImage ${image}\n"
             "#define TARNWICK_TEST_UNIT tarnwick_test_unit_${hash}\n"
             "const EngineApiTestImage& ${image}();\n"
             "#include \"${source}\"\n"
             "#undef TARNWICK_TEST_UNIT\n#undef EngineApiTestGameImage\n")
      string(APPEND table "\"${source}\", ")
      math(EXPR count "${count} + 1")
      if(count EQUAL batch)
        list(LENGTH unit_files index)
        file(GENERATE OUTPUT ${dir}/${group}_${index}.cpp CONTENT "${header}${unit}")
        list(APPEND unit_files ${dir}/${group}_${index}.cpp)
        set(unit "")
        set(count 0)
      endif()
    endforeach()
    string(APPEND tables "const char* const kSources_${member}[] = {${table}};\n")
    string(APPEND entries "    {\"${member}\", kSources_${member}},\n")
  endforeach()
  if(count GREATER 0)
    list(LENGTH unit_files index)
    file(GENERATE OUTPUT ${dir}/${group}_${index}.cpp CONTENT "${header}${unit}")
    list(APPEND unit_files ${dir}/${group}_${index}.cpp)
  endif()
  file(GENERATE OUTPUT ${dir}/${group}_main.cpp CONTENT "${header}\
#include \"ferrox/testing/JoinedTestProgram.h\"

#include <cstdio>
#include <cstdlib>

${declarations}
namespace {
${tables}
const JoinedTestMember kMembers[] = {
${entries}};
} // namespace

// The fixture's script image is the running member's.
const EngineApiTestImage& EngineApiTestGameImage() {
  using Image = const EngineApiTestImage& (*)();
  static const Image images[] = {
${images}  };
  const int member = JoinedTestMemberIndex();
  if (member < 0 || images[member] == nullptr) {
    std::fprintf(stderr, \"this member defines no script image\\n\");
    std::abort();
  }
  return images[member]();
}

int main(int argc, char** argv) {
  return RunJoinedTestProgram(argc, argv, kMembers);
}
")
  add_executable(${target} ${unit_files} ${dir}/${group}_main.cpp)
  if(TARNWICK_TEST_FILTER)
    set(wanted OFF)
    foreach(member IN LISTS members)
      if(member MATCHES "${TARNWICK_TEST_FILTER}")
        set(wanted ON)
      endif()
    endforeach()
    if(NOT wanted)
      set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endif()
  target_link_libraries(${target} PRIVATE ${deps} ferrox_testing_joined GTest::gtest GTest::gmock
                        Threads::Threads)
  _tarnwick_see_private_headers(${target} ${deps})
  _tarnwick_test_compile_options(${target})
  target_precompile_headers(${target} REUSE_FROM tarnwick_test_pch)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
endfunction()

# tarnwick_benchmark(<name> SOURCES ... DEPS ...): built by default, never run by CI.
function(tarnwick_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
endfunction()

# tarnwick_fuzzer(<name> SOURCES ... DEPS ... [COVER ...]): libFuzzer target (asan preset only).
# The target steers by the branches of its DEPS and of the libraries COVER adds (a reader's code
# that sits below them, as the stream reader under the engine's object readers): those are built
# with the coverage hooks; what they link in turn is linked without them.
function(tarnwick_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;COVER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TARNWICK_FUZZ_TARGETS ${name})
  set_property(TARGET ${name} PROPERTY TARNWICK_FUZZ_COVER ${ARG_DEPS} ${ARG_COVER})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# tarnwick_interface_headers(<interface target> ROOT <root> HEADERS ...): gives a header-only
# (INTERFACE) library an include root of its own holding the listed headers.
function(tarnwick_interface_headers name)
  cmake_parse_arguments(ARG "" "ROOT" "HEADERS" ${ARGN})
  get_filename_component(root "${ARG_ROOT}" ABSOLUTE)
  set(public_root ${CMAKE_BINARY_DIR}/include/${name})
  foreach(header IN LISTS ARG_HEADERS)
    get_filename_component(header "${header}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${root}" "${header}")
    get_filename_component(relative_dir "${relative}" DIRECTORY)
    file(MAKE_DIRECTORY ${public_root}/${relative_dir})
    file(CREATE_LINK "${header}" ${public_root}/${relative} SYMBOLIC)
  endforeach()
  target_include_directories(${name} INTERFACE ${public_root})
endfunction()

# tarnwick_link_from_objects(<executable>): where the libraries are shared objects
# (TARNWICK_SHARED_LIBS), a program the suite starts many times (the player, its backend, the
# sample tool) links the object files of every project library it reaches instead of the shared
# objects. Each start otherwise has the dynamic loader resolve some 900,000 symbol references
# over 350 objects, about 3 s of CPU under the sanitizers, and every call into a library goes
# through its linkage table. The objects come first on the link line and, with --as-needed, no
# project library is left for the program to load; system and imported libraries link as
# before. The walk runs once the whole tree is read, when every link list is complete. Elsewhere
# it does nothing: those trees link static libraries already.
function(tarnwick_link_from_objects target)
  if(TARNWICK_SHARED_LIBS)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                                             CALL _tarnwick_link_from_objects [[${target}]])")
  endif()
endfunction()
function(_tarnwick_link_from_objects target)
  get_target_property(links ${target} LINK_LIBRARIES)
  _tarnwick_link_closure("${links}" libraries outside)
  foreach(library IN LISTS libraries)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${library}>)
  endforeach()
  # A shared library's private system libraries and flags do not pass on to the program.
  target_link_libraries(${target} PRIVATE ${outside})
  # Not position independent: the objects are, but the program need not be, and a PIE this size
  # carries some 200 MB of relative relocations (a fifth of the file), applied at every start.
  target_link_options(${target} PRIVATE -Wl,--as-needed -no-pie)
endfunction()

# Writes test-programs.txt in the build tree for scripts/sanitizers/threaded-tests: a line per
# test program, "TEST<tab>TARGET<tab>FILES" (the target that builds it, its joined group's for a
# member; FILES, ';'-separated, its own sources then those of the project libraries it names in
# DEPS). Called last, when every library is defined.
function(tarnwick_write_test_programs)
  if(NOT TARNWICK_BUILD_TESTS)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY TARNWICK_TEST_PROGRAMS)
  set(text "")
  foreach(program IN LISTS programs)
    get_property(files GLOBAL PROPERTY TARNWICK_TEST_PROGRAM_${program}_SOURCES)
    get_property(deps GLOBAL PROPERTY TARNWICK_TEST_PROGRAM_${program}_DEPS)
    get_property(target GLOBAL PROPERTY TARNWICK_TEST_PROGRAM_${program}_TARGET)
    foreach(dep IN LISTS deps)
      if(NOT TARGET ${dep})
        continue()
      endif()
      get_target_property(imported ${dep} IMPORTED)
      get_target_property(type ${dep} TYPE)
      if(imported OR type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      get_target_property(dir ${dep} SOURCE_DIR)
      get_target_property(sources ${dep} SOURCES)
      foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
          continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        list(APPEND files "${path}")
      endforeach()
    endforeach()
    list(JOIN files ";" joined)
    string(APPEND text "${program}\t${target}\t${joined}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/test-programs.txt "${text}")
endfunction()
