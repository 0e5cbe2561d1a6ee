# vorn_orders_tests(<name> SOURCES ...): a test program of the order libraries over the shared
# order test support (the play rules' and alliance rules' fixtures, the test orders, the host).
# The alliance and order support is compiled once, into `vorn_orders_test_support`; the play
# rules' support is compiled per program, which names its own extra test classes.
function(_vorn_orders_test_support)
  if(TARGET vorn_orders_test_support OR NOT TARNWICK_BUILD_TESTS)
    return()
  endif()
  set(playrules_tests ${PROJECT_SOURCE_DIR}/Assets/Game/Rules/PlayRules/tests)
  set(alliance_tests ${PROJECT_SOURCE_DIR}/Assets/Game/Rules/AllianceRules/tests)
  set(support ${PROJECT_SOURCE_DIR}/Assets/Game/Orders/testing)
  set(deps vorn_game_order_host vorn_game_orders vorn_game_orders_model vorn_manifests
           vorn_game_alliancerules vorn_game_playrules vorn_game_playstate vorn_game_state
           vorn_game_state_testing vorn_clientkit_ordercommand vorn_clientkit_common
           vorn_clientkit_manifest vorn_clientkit_operations ferrox_testing_gtest)
  add_library(vorn_orders_test_support STATIC EXCLUDE_FROM_ALL
              ${alliance_tests}/AllianceTestSupport.cpp ${support}/OrdersTestSupport.cpp
              ${support}/TestOrders.cpp)
  target_include_directories(vorn_orders_test_support PUBLIC ${playrules_tests} ${alliance_tests}
                                                             ${support})
  target_link_libraries(vorn_orders_test_support PUBLIC ${deps} GTest::gtest GTest::gmock)
  _tarnwick_see_private_headers(vorn_orders_test_support ${deps})
  _tarnwick_test_compile_options(vorn_orders_test_support)
  # Test code: built like the test programs (no fuzzing coverage), so it shares their header.
  set_target_properties(vorn_orders_test_support PROPERTIES TARNWICK_NO_FUZZ_COVERAGE ON
                        POSITION_INDEPENDENT_CODE OFF)
  target_precompile_headers(vorn_orders_test_support REUSE_FROM tarnwick_test_pch)
endfunction()

function(vorn_orders_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  _vorn_orders_test_support()
  set(playrules_tests ${PROJECT_SOURCE_DIR}/Assets/Game/Rules/PlayRules/tests)
  tarnwick_tests(${name}
    SOURCES ${ARG_SOURCES} ${playrules_tests}/RulesTestSupport.cpp
    DEPS vorn_orders_test_support vorn_game_order_host vorn_game_orders vorn_game_orders_model
         vorn_manifests vorn_game_alliancerules vorn_game_playrules vorn_game_playstate
         vorn_game_state vorn_game_state_testing vorn_clientkit_ordercommand
         vorn_clientkit_common vorn_clientkit_manifest vorn_clientkit_operations
         ferrox_testing_gtest)
  if(TARGET ${name})
    set_source_files_properties(${playrules_tests}/RulesTestSupport.cpp TARGET_DIRECTORY ${name}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_DEFINITIONS
                                VORN_RULES_TESTS_EXTRA_REGISTRATION=RegisterOrdersTestClasses)
  endif()
endfunction()
