# A client folder written for the end-to-end checks, the screenshot and the benchmark.
add_executable(browser_fixture_writer e2e/browser_fixture_writer.cpp)
target_link_libraries(browser_fixture_writer PRIVATE pelorin_archive_writer)
pelorin_warnings(browser_fixture_writer)
if(WIN32)
  target_link_options(browser_fixture_writer PRIVATE -static)
endif()

# The Qt window, headless (offscreen platform), driven with QTest.
if(TARGET pelorin_pictures_qt)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(test_browser_qt_window test_browser_qt_window.cpp)
  set_target_properties(test_browser_qt_window PROPERTIES AUTOMOC ON)
  target_link_libraries(test_browser_qt_window PRIVATE pelorin_pictures_qt pelorin_archive_writer Qt6::Test)
  target_include_directories(test_browser_qt_window PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pelorin_warnings(test_browser_qt_window)
  add_test(NAME test_browser_qt_window COMMAND test_browser_qt_window)
  set_tests_properties(test_browser_qt_window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  # The layout's minimums again at twice the scale.
  add_test(NAME test_browser_qt_window_scale_2
           COMMAND test_browser_qt_window theGridAndThePicturePaneKeepTheirRoom)
  set_tests_properties(test_browser_qt_window_scale_2 PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2")
  # The window and its platform: screen, place between runs, wheel, Qt's own translations.
  add_executable(test_browser_qt_platform test_browser_qt_platform.cpp)
  set_target_properties(test_browser_qt_platform PROPERTIES AUTOMOC ON)
  target_link_libraries(test_browser_qt_platform PRIVATE pelorin_pictures_qt pelorin_archive_writer Qt6::Test)
  target_include_directories(test_browser_qt_platform PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pelorin_warnings(test_browser_qt_platform)
  add_test(NAME test_browser_qt_platform COMMAND test_browser_qt_platform)
  set_tests_properties(test_browser_qt_platform PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  add_executable(test_browser_qt_first_screen test_browser_qt_first_screen.cpp)
  set_target_properties(test_browser_qt_first_screen PROPERTIES AUTOMOC ON)
  target_link_libraries(test_browser_qt_first_screen PRIVATE pelorin_pictures_qt pelorin_archive_writer Qt6::Test)
  target_include_directories(test_browser_qt_first_screen PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pelorin_warnings(test_browser_qt_first_screen)
  add_test(NAME test_browser_qt_first_screen COMMAND test_browser_qt_first_screen)
  set_tests_properties(test_browser_qt_first_screen PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  add_executable(test_browser_qt_lighter_start test_browser_qt_lighter_start.cpp)
  set_target_properties(test_browser_qt_lighter_start PROPERTIES AUTOMOC ON)
  target_link_libraries(test_browser_qt_lighter_start PRIVATE pelorin_pictures_qt Qt6::Test)
  pelorin_warnings(test_browser_qt_lighter_start)
  add_test(NAME test_browser_qt_lighter_start COMMAND test_browser_qt_lighter_start)
  set_tests_properties(test_browser_qt_lighter_start PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# The built Linux picture browser on a virtual display, driven from outside (the Windows one
# has its own test in browser_win32.cmake).
if(TARGET pelorin-pictures AND NOT WIN32)
  add_test(NAME linux_pictures_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/linux_pictures.sh
                   $<TARGET_FILE:pelorin-pictures> $<TARGET_FILE:browser_fixture_writer>)
  set_tests_properties(linux_pictures_e2e PROPERTIES TIMEOUT 300)
endif()
