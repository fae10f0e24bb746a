# The monster list beside the pictures, in the windows: the Qt window headless, and the Windows
# window under Wine; and the fixture the end-to-end test and the screenshots use (a Data folder
# with Paradox and SQLite tables).
add_executable(monster_pane_fixture e2e/monster_pane_fixture.cpp)
target_include_directories(monster_pane_fixture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(monster_pane_fixture PRIVATE pelorin_archive_writer pelorin_paradox_writer
                      SQLite::SQLite3)
pelorin_warnings(monster_pane_fixture)
if(WIN32)
  target_link_options(monster_pane_fixture PRIVATE -static)
endif()

if(TARGET pelorin_pictures_qt)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(test_browser_qt_monsters test_browser_qt_monsters.cpp)
  set_target_properties(test_browser_qt_monsters PROPERTIES AUTOMOC ON)
  target_link_libraries(test_browser_qt_monsters PRIVATE pelorin_pictures_qt pelorin_archive_writer
                        pelorin_paradox_writer SQLite::SQLite3 Qt6::Test)
  target_include_directories(test_browser_qt_monsters PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pelorin_warnings(test_browser_qt_monsters)
  add_test(NAME test_browser_qt_monsters COMMAND test_browser_qt_monsters)
  set_tests_properties(test_browser_qt_monsters PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# The Windows window under Wine inside Xvfb, driven with the mouse and keyboard and read back
# through a probe; the tables' bytes, the backup and the journal read from the disk.
if(CMAKE_CROSSCOMPILING AND WIN32 AND TARGET pelorin-pictures)
  add_executable(win32_monsters_probe e2e/win32_monsters_probe.cpp e2e/win32_probe_support.cpp)
  target_include_directories(win32_monsters_probe PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(win32_monsters_probe PRIVATE UNICODE _UNICODE)
  target_link_options(win32_monsters_probe PRIVATE -static)
  target_link_libraries(win32_monsters_probe PRIVATE shell32)
  pelorin_warnings(win32_monsters_probe)

  add_test(NAME win32_monsters_e2e
           COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/win32_monsters.py
                   --program $<TARGET_FILE:pelorin-pictures>
                   --probe $<TARGET_FILE:win32_monsters_probe>
                   --fixture-writer $<TARGET_FILE:monster_pane_fixture>
                   --prefix ${PELORIN_WINE_PREFIX}
                   --work ${CMAKE_CURRENT_BINARY_DIR}/win32_monsters)
  set_tests_properties(win32_monsters_e2e PROPERTIES
    ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
    FIXTURES_REQUIRED wine_prefix
    RUN_SERIAL TRUE
    TIMEOUT 600)
endif()

# The built Linux picture browser on a virtual display, on the command line's table.
if(TARGET pelorin-pictures AND NOT WIN32)
  add_test(NAME linux_monsters_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/linux_monsters.sh
                   $<TARGET_FILE:pelorin-pictures> $<TARGET_FILE:monster_pane_fixture>)
  set_tests_properties(linux_monsters_e2e PROPERTIES TIMEOUT 300)
endif()
