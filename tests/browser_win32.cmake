# The Windows picture browser end to end: pelorin-pictures.exe under Wine inside Xvfb, started on
# a Data folder that the test-side archive writer makes, driven with the mouse and keyboard and
# read back through a probe (its grid, its panes, the clipboard, the registry).
if(NOT (CMAKE_CROSSCOMPILING AND WIN32) OR NOT TARGET pelorin-pictures)
  return()
endif()

# The layer's own rules as tables.
pelorin_add_gtest(test_browser_win32 test_browser_win32.cpp)
target_link_libraries(test_browser_win32 PRIVATE pelorin_pictures_win32 windowscodecs ole32 uuid)
set_tests_properties(test_browser_win32 PROPERTIES
  ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
  FIXTURES_REQUIRED wine_prefix)

# The window itself with real controls, which need an X server under Wine.
add_executable(test_browser_win32_window test_browser_win32_window.cpp)
target_link_libraries(test_browser_win32_window PRIVATE pelorin_pictures_win32 pelorin_archive_writer
                                                        pelorin_paradox_writer SQLite::SQLite3
                                                        comctl32 GTest::gtest_main)
target_include_directories(test_browser_win32_window PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_options(test_browser_win32_window PRIVATE -static)
pelorin_warnings(test_browser_win32_window)
add_test(NAME test_browser_win32_window
         COMMAND ${PELORIN_WINE_FRESH} xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp"
                 wine $<TARGET_FILE:test_browser_win32_window>)
set_tests_properties(test_browser_win32_window PROPERTIES
  ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
  FIXTURES_REQUIRED wine_prefix
  TIMEOUT 300)

add_executable(picture_fixture_folder e2e/picture_fixture_folder.cpp)
target_link_libraries(picture_fixture_folder PRIVATE pelorin_archive_writer)
target_link_options(picture_fixture_folder PRIVATE -static)
add_executable(win32_pictures_probe e2e/win32_pictures_probe.cpp e2e/win32_probe_support.cpp)
target_include_directories(win32_pictures_probe PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(win32_pictures_probe PRIVATE UNICODE _UNICODE)
target_link_options(win32_pictures_probe PRIVATE -static)
foreach(helper picture_fixture_folder win32_pictures_probe)
  pelorin_warnings(${helper})
endforeach()

add_test(NAME win32_pictures_e2e
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/win32_pictures.py
                 --program $<TARGET_FILE:pelorin-pictures>
                 --probe $<TARGET_FILE:win32_pictures_probe>
                 --fixture-writer $<TARGET_FILE:picture_fixture_folder>
                 --prefix ${PELORIN_WINE_PREFIX}
                 --work ${CMAKE_CURRENT_BINARY_DIR}/win32_pictures)
set_tests_properties(win32_pictures_e2e PROPERTIES
  ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
  FIXTURES_REQUIRED wine_prefix
  RUN_SERIAL TRUE
  TIMEOUT 600)
