# vorn_orders_tests(<name> SOURCES ...): a test program of the order libraries over the shared
# order test support (the play rules' and alliance rules' fixtures, the test orders, the host).
function(vorn_orders_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  set(playrules_tests ${PROJECT_SOURCE_DIR}/Assets/Game/Rules/PlayRules/tests)
  set(alliance_tests ${PROJECT_SOURCE_DIR}/Assets/Game/Rules/AllianceRules/tests)
  set(support ${PROJECT_SOURCE_DIR}/Assets/Game/Orders/testing)
  tarnwick_tests(${name} ALONE
    SOURCES ${ARG_SOURCES} ${playrules_tests}/RulesTestSupport.cpp
            ${alliance_tests}/AllianceTestSupport.cpp ${support}/OrdersTestSupport.cpp
            ${support}/TestOrders.cpp
    DEPS vorn_game_order_host vorn_game_orders vorn_game_orders_model vorn_manifests
         vorn_game_alliancerules vorn_game_playrules vorn_game_playstate vorn_game_state
         vorn_game_state_testing vorn_clientkit_ordercommand vorn_clientkit_common
         vorn_clientkit_manifest vorn_clientkit_operations ferrox_testing_gtest)
  if(TARGET ${name})
    target_include_directories(${name} PRIVATE ${playrules_tests} ${alliance_tests} ${support})
    set_source_files_properties(${playrules_tests}/RulesTestSupport.cpp TARGET_DIRECTORY ${name}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_DEFINITIONS
                                VORN_RULES_TESTS_EXTRA_REGISTRATION=RegisterOrdersTestClasses)
  endif()
endfunction()
