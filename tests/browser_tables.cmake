# The server's tables' lists beside the pictures: roster, filter, both directions, the code
# change and its confirmation, the refusals' texts, the stamp that sees a table changed on disk;
# and the session both windows share, with its start-up rules. (On Windows, win32.cmake gives
# these tests, like every portable test registered before it, the Wine prefix and environment.)
pelorin_add_gtest(test_browser_monsters test_browser_monsters.cpp)
target_link_libraries(test_browser_monsters PRIVATE pelorin_browser_monsters SQLite::SQLite3)
pelorin_add_gtest(test_browser_monster_session test_browser_monster_session.cpp)
target_link_libraries(test_browser_monster_session PRIVATE pelorin_browser_monsters
                      pelorin_archive_writer pelorin_paradox_writer SQLite::SQLite3)
pelorin_add_gtest(test_browser_items test_browser_items.cpp)
target_link_libraries(test_browser_items PRIVATE pelorin_browser_monsters SQLite::SQLite3)
pelorin_add_gtest(test_browser_item_session test_browser_item_session.cpp)
target_link_libraries(test_browser_item_session PRIVATE pelorin_browser_monsters
                      pelorin_archive_writer pelorin_paradox_writer SQLite::SQLite3)
