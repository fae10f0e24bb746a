# The real Qt window, headless (offscreen platform), driven with QTest.
if(TARGET pelorin_qt_layer)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(test_qt_window test_qt_window.cpp)
  set_target_properties(test_qt_window PROPERTIES AUTOMOC ON)
  target_link_libraries(test_qt_window PRIVATE pelorin_qt_layer Qt6::Test)
  target_include_directories(test_qt_window PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pelorin_warnings(test_qt_window)
  add_test(NAME test_qt_window COMMAND test_qt_window)
  set_tests_properties(test_qt_window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# The start-up checks' messages, as tables.
if(TARGET pelorin_qt_layer)
  add_executable(test_qt_start_checks test_qt_start_checks.cpp)
  target_link_libraries(test_qt_start_checks PRIVATE pelorin_qt_layer GTest::gtest_main)
  target_include_directories(test_qt_start_checks PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  pelorin_warnings(test_qt_start_checks)
  add_test(NAME test_qt_start_checks COMMAND test_qt_start_checks)
endif()

# The built Linux program on a virtual display, driven from outside.
if(TARGET pelorin AND TARGET pelorin_qt_layer)
  add_test(NAME linux_program_e2e
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/linux_program.sh $<TARGET_FILE:pelorin>)
  set_tests_properties(linux_program_e2e PROPERTIES TIMEOUT 120)
  add_test(NAME linux_window_manager_e2e
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/linux_window_manager.sh $<TARGET_FILE:pelorin>)
  set_tests_properties(linux_window_manager_e2e PROPERTIES TIMEOUT 120)
endif()

# The built Linux program under bad conditions (no display, no converter, no Chinese font).
if(TARGET pelorin AND TARGET pelorin_qt_layer)
  add_library(failing_iconv MODULE e2e/failing_iconv.cpp)
  pelorin_warnings(failing_iconv)
  add_test(NAME linux_bad_conditions_e2e
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/linux_bad_conditions.sh
                   $<TARGET_FILE:pelorin> $<TARGET_FILE:failing_iconv>)
  set_tests_properties(linux_bad_conditions_e2e PROPERTIES TIMEOUT 120)
endif()
