# The item view of the picture browser's Windows window under Wine, and the fixture the
# end-to-end test and the screenshots use (a Data folder with the item archives, a Paradox and
# an SQLite item table).
add_executable(item_pane_fixture e2e/item_pane_fixture.cpp)
target_include_directories(item_pane_fixture PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(item_pane_fixture PRIVATE pelorin_archive_writer pelorin_paradox_writer
                      SQLite::SQLite3)
pelorin_warnings(item_pane_fixture)
if(WIN32)
  target_link_options(item_pane_fixture PRIVATE -static)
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
