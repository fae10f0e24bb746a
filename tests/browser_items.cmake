# The item view beside the pictures: in the Qt window headless, in the built Linux program on a
# virtual display, and in the Windows window under Wine; and the fixture the end-to-end tests and
# the screenshots use (a Data folder with the item archives, a Paradox and an SQLite item table).
add_executable(item_pane_fixture e2e/item_pane_fixture.cpp)
target_include_directories(item_pane_fixture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(item_pane_fixture PRIVATE pelorin_archive_writer pelorin_paradox_writer
                      SQLite::SQLite3)
pelorin_warnings(item_pane_fixture)
if(WIN32)
  target_link_options(item_pane_fixture PRIVATE -static)
endif()

if(TARGET pelorin_pictures_qt)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(test_browser_qt_items test_browser_qt_items.cpp)
  set_target_properties(test_browser_qt_items PROPERTIES AUTOMOC ON)
  target_link_libraries(test_browser_qt_items PRIVATE pelorin_pictures_qt pelorin_archive_writer
                        pelorin_paradox_writer SQLite::SQLite3 Qt6::Test)
  target_include_directories(test_browser_qt_items PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pelorin_warnings(test_browser_qt_items)
  add_test(NAME test_browser_qt_items COMMAND test_browser_qt_items)
  set_tests_properties(test_browser_qt_items PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

if(TARGET pelorin-pictures AND NOT WIN32)
  add_test(NAME linux_items_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/linux_items.sh
                   $<TARGET_FILE:pelorin-pictures> $<TARGET_FILE:item_pane_fixture>)
  set_tests_properties(linux_items_e2e PROPERTIES TIMEOUT 300)
endif()

# The Windows window under Wine inside Xvfb, driven with the mouse and keyboard and read back
# through a probe; the table's bytes and the backup read from the disk.
if(CMAKE_CROSSCOMPILING AND WIN32 AND TARGET pelorin-pictures)
  add_executable(win32_items_probe e2e/win32_items_probe.cpp e2e/win32_probe_support.cpp)
  target_include_directories(win32_items_probe PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(win32_items_probe PRIVATE UNICODE _UNICODE)
  target_link_options(win32_items_probe PRIVATE -static)
  target_link_libraries(win32_items_probe PRIVATE shell32 comctl32)
  pelorin_warnings(win32_items_probe)

  add_test(NAME win32_items_e2e
           COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/win32_items.py
                   --program $<TARGET_FILE:pelorin-pictures>
                   --probe $<TARGET_FILE:win32_items_probe>
                   --fixture-writer $<TARGET_FILE:item_pane_fixture>
                   --prefix ${PELORIN_WINE_PREFIX}
                   --work ${CMAKE_CURRENT_BINARY_DIR}/win32_items)
  set_tests_properties(win32_items_e2e PROPERTIES
    ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
    FIXTURES_REQUIRED wine_prefix
    RUN_SERIAL TRUE
    TIMEOUT 600)
endif()
