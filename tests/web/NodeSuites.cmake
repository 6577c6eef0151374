# The suites that need no window, no sound card and no second thread, built for the browser and
# run under node: the engine, the terrain, the vehicles, whole battles and the online protocol.
add_library(tb_node_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/node/NodeTestMain.cpp)
target_link_libraries(tb_node_test_main PUBLIC GTest::gtest)
target_compile_options(tb_node_test_main PRIVATE -fexceptions)

# Tests within a suite that relaunch the test program: node has no processes to start.
set(TB_NODE_GTEST_FILTER "--gtest_filter=-*RelaunchChild.*:SettingsTest.EveryOptionSurvivesARelaunch")

set(node_suites
  platform/anim platform/camera platform/core platform/core/store_probe platform/input platform/noise platform/physics
  platform/render platform/terrain platform/ui
  terrain/river terrain/tile
  battle vehicles vehicles/plane
  widgets/lookat widgets/press widgets/toggle
  content/looks
  net
  tools/battle_sim)
foreach(suite IN LISTS node_suites)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/${suite} ${CMAKE_BINARY_DIR}/tests/${suite})
endforeach()
# Test files that start processes of their own (a relaunched game, a store writer watched by
# strace): node has no processes to start.
set(needs_processes tests/platform/core/StoreTest.cpp tests/battle/RelaunchTest.cpp)
foreach(file IN LISTS needs_processes)
  get_filename_component(dir ${CMAKE_SOURCE_DIR}/${file} DIRECTORY)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
    set_property(TARGET ${target} PROPERTY SOURCES ${sources})
  endforeach()
endforeach()
add_custom_target(web-tests)
foreach(suite IN LISTS node_suites)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${suite} PROPERTY BUILDSYSTEM_TARGETS)
  add_dependencies(web-tests ${targets})
endforeach()
