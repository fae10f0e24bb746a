# The server's monster and item tables: reading every quirk and every damage, the one write with
# its backup, proof and journal, a failure at every step, every refusal, and undo.
foreach(test test_monster_tables test_monster_writes test_item_tables test_item_writes)
  pelorin_add_gtest(${test} ${test}.cpp)
  target_link_libraries(${test} PRIVATE pelorin_server_tables pelorin_paradox_writer SQLite::SQLite3)
endforeach()

# A write that ends its own process before a chosen file operation, for the write-safety
# campaign (tools/write_safety_campaign.py).
add_executable(monster_write_stopper monster_write_stopper.cpp)
target_link_libraries(monster_write_stopper PRIVATE pelorin_server_tables)
pelorin_warnings(monster_write_stopper)
if(WIN32)
  target_link_options(monster_write_stopper PRIVATE -static)
endif()

# pelorin-archive's monsters, set-appr and undo on tables the fixture writer makes (under Wine
# for the Windows build).
if(NOT TARGET pelorin-archive)
  return()
endif()
pelorin_add_gtest(test_cli_monster_arguments test_cli_monster_arguments.cpp)
target_link_libraries(test_cli_monster_arguments PRIVATE pelorin_cli)

add_executable(monster_fixtures monster_fixtures.cpp)
target_link_libraries(monster_fixtures PRIVATE pelorin_paradox_writer pelorin_archive_writer
                      SQLite::SQLite3)
pelorin_warnings(monster_fixtures)
set(monster_cli_command python3 ${CMAKE_CURRENT_SOURCE_DIR}/test_cli_monsters.py
    --tool $<TARGET_FILE:pelorin-archive> --fixtures $<TARGET_FILE:monster_fixtures>
    --stopper $<TARGET_FILE:monster_write_stopper>)
if(CMAKE_CROSSCOMPILING AND WIN32)
  target_link_options(monster_fixtures PRIVATE -static)
  add_test(NAME test_cli_monsters COMMAND ${monster_cli_command} --wine)
  set_tests_properties(test_cli_monsters PROPERTIES TIMEOUT 900)
else()
  add_test(NAME test_cli_monsters COMMAND ${monster_cli_command})
  set_tests_properties(test_cli_monsters PROPERTIES TIMEOUT 300)
endif()

# pelorin-archive's items, set-looks and undo on item tables the item fixture writer makes (under
# Wine for the Windows build).
add_executable(item_fixtures item_fixtures.cpp)
target_link_libraries(item_fixtures PRIVATE pelorin_paradox_writer pelorin_archive_writer
                      SQLite::SQLite3)
pelorin_warnings(item_fixtures)
set(item_cli_command python3 ${CMAKE_CURRENT_SOURCE_DIR}/test_cli_items.py
    --tool $<TARGET_FILE:pelorin-archive> --fixtures $<TARGET_FILE:item_fixtures>)
if(CMAKE_CROSSCOMPILING AND WIN32)
  target_link_options(item_fixtures PRIVATE -static)
  add_test(NAME test_cli_items COMMAND ${item_cli_command} --wine)
  set_tests_properties(test_cli_items PROPERTIES TIMEOUT 900)
else()
  add_test(NAME test_cli_items COMMAND ${item_cli_command})
  set_tests_properties(test_cli_items PROPERTIES TIMEOUT 300)
endif()
