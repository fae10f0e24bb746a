# The Windows build's tests run under Wine: every portable test through the cross-compiling
# emulator, and the real pelorin.exe driven from outside inside Xvfb. All of them share one Wine
# prefix under the build folder, prepared once by a fixture (the first Wine start is slow).
if(NOT (CMAKE_CROSSCOMPILING AND WIN32))
  return()
endif()

set(PELORIN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
# Wine writes Windows file names to the disk in the locale's character set; a bare system's POSIX
# locale cannot hold the Chinese folder names the tests use, so Wine runs in a UTF-8 locale.
set(PELORIN_WINE_ENVIRONMENT
  LC_ALL=C.UTF-8
  WINEPREFIX=${PELORIN_WINE_PREFIX}
  WINEDEBUG=-all
  "WINEDLLOVERRIDES=mscoree=\;mshtml=")

add_test(NAME win32_wine_prefix
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/e2e/win32_wine_prefix.sh ${PELORIN_WINE_PREFIX})
# Each of its Wine steps may take three tries of up to 210 s.
set_tests_properties(win32_wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 1500)

# The fixture's own report when Wine keeps failing (with a stand-in for Wine, no prefix needed).
add_test(NAME win32_wine_prefix_reports_failure
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/e2e/win32_wine_prefix_failure.sh
                 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/win32_wine_prefix.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/wine_prefix_failure)
set_property(GLOBAL APPEND PROPERTY PELORIN_HOST_TESTS win32_wine_prefix_reports_failure)

get_property(portable_tests DIRECTORY PROPERTY TESTS)
list(REMOVE_ITEM portable_tests win32_wine_prefix win32_wine_prefix_reports_failure)
set_tests_properties(${portable_tests} PROPERTIES
  ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
  FIXTURES_REQUIRED wine_prefix)

# The layer's own rules (input events, keyboard navigation) as tables.
pelorin_add_gtest(test_win32_input test_win32_input.cpp)
target_link_libraries(test_win32_input PRIVATE pelorin_win32)
set_tests_properties(test_win32_input PROPERTIES
  ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
  FIXTURES_REQUIRED wine_prefix)

# The banner's decoder against the system's picture loader.
pelorin_add_gtest(test_win32_banner test_win32_banner.cpp)
target_link_libraries(test_win32_banner PRIVATE ole32 oleaut32 uuid gdi32 user32)
set_tests_properties(test_win32_banner PROPERTIES
  ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
  FIXTURES_REQUIRED wine_prefix)

# The layer with real windows, which need an X server under Wine.
add_executable(test_win32_layer test_win32_layer.cpp)
target_link_libraries(test_win32_layer PRIVATE pelorin_win32 GTest::gtest_main)
target_include_directories(test_win32_layer PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(test_win32_layer PRIVATE -static)
pelorin_warnings(test_win32_layer)
add_test(NAME test_win32_layer
         COMMAND ${PELORIN_WINE_FRESH} xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp"
                 wine $<TARGET_FILE:test_win32_layer>)
set_tests_properties(test_win32_layer PROPERTIES
  ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
  FIXTURES_REQUIRED wine_prefix
  TIMEOUT 300)

# Helpers of the end-to-end test: a probe that reads the calculator's window from outside, and a
# stand-in for the Windows shell that records the command lines it is started with.
add_executable(win32_probe e2e/win32_probe.cpp e2e/win32_probe_support.cpp)
target_compile_definitions(win32_probe PRIVATE UNICODE _UNICODE)
target_link_options(win32_probe PRIVATE -static)
add_executable(win32_fake_explorer WIN32 e2e/win32_fake_explorer.cpp)
target_compile_definitions(win32_fake_explorer PRIVATE UNICODE _UNICODE)
target_link_options(win32_fake_explorer PRIVATE -static -mwindows)
# The yardstick of the start-up and memory figures (tests/e2e/win32_measure_startup.sh): the
# start window's controls in plain Win32 controls with pelorin.exe's manifest (common controls 6),
# and its website launch; built the way pelorin.exe is.
add_executable(win32_yardstick_window WIN32 e2e/win32_yardstick_window.cpp
               e2e/win32_yardstick_window.rc)
target_compile_definitions(win32_yardstick_window PRIVATE UNICODE _UNICODE)
target_include_directories(win32_yardstick_window PRIVATE ${CMAKE_SOURCE_DIR} ${PELORIN_GENERATED_DIR}
                           ${CMAKE_BINARY_DIR}/app/win32/generated)
target_link_libraries(win32_yardstick_window PRIVATE comctl32)
target_link_options(win32_yardstick_window PRIVATE -static -mwindows
  $<$<CONFIG:MinSizeRel,Release>:-s -Wl,--gc-sections>)
target_compile_options(win32_yardstick_window PRIVATE
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<CONFIG:MinSizeRel,Release>>:-ffunction-sections -fdata-sections>)
target_compile_options(win32_yardstick_window PRIVATE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra $<$<BOOL:${PELORIN_WERROR}>:-Werror>>)
set_property(SOURCE e2e/win32_yardstick_window.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_BINARY_DIR}/app/win32/generated/pelorin.manifest)
foreach(helper win32_probe win32_fake_explorer)
  pelorin_warnings(${helper})
endforeach()

if(TARGET pelorin)
  add_test(NAME win32_program_e2e
           COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/e2e/win32_program.py
                   --program $<TARGET_FILE:pelorin>
                   --probe $<TARGET_FILE:win32_probe>
                   --fake-explorer $<TARGET_FILE:win32_fake_explorer>
                   --prefix ${PELORIN_WINE_PREFIX})
  set_tests_properties(win32_program_e2e PROPERTIES
    ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
    FIXTURES_REQUIRED wine_prefix
    RUN_SERIAL TRUE
    TIMEOUT 600)
endif()
