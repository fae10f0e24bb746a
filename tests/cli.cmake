# pelorin-archive: its argument rules, and the tool itself run on archives that the test
# writes (under Wine for the Windows build).
if(NOT TARGET pelorin-archive)
  return()
endif()

pelorin_add_gtest(test_cli_arguments test_cli_arguments.cpp)
target_link_libraries(test_cli_arguments PRIVATE pelorin_cli)

add_executable(cli_fixtures cli_fixtures.cpp)
target_link_libraries(cli_fixtures PRIVATE pelorin_archive_writer)
pelorin_warnings(cli_fixtures)

# The test reads the PNG files back with Pillow (Debian's python3-pil): take the first Python
# that has it, the system's own when another one comes first on the PATH.
set(cli_test_python python3)
foreach(candidate python3 /usr/bin/python3)
  execute_process(COMMAND ${candidate} -c "import PIL" RESULT_VARIABLE missing
                  OUTPUT_QUIET ERROR_QUIET)
  if(missing EQUAL 0)
    set(cli_test_python ${candidate})
    break()
  endif()
endforeach()

set(cli_test_command ${cli_test_python} ${CMAKE_CURRENT_SOURCE_DIR}/test_cli.py
    --tool $<TARGET_FILE:pelorin-archive> --fixtures $<TARGET_FILE:cli_fixtures>)
if(CMAKE_CROSSCOMPILING AND WIN32)
  target_link_options(cli_fixtures PRIVATE -static)
  add_test(NAME test_cli COMMAND ${cli_test_command} --wine)
  set_tests_properties(test_cli test_cli_arguments PROPERTIES
    ENVIRONMENT "${PELORIN_WINE_ENVIRONMENT}"
    FIXTURES_REQUIRED wine_prefix)
  set_tests_properties(test_cli PROPERTIES TIMEOUT 900)
else()
  add_test(NAME test_cli COMMAND ${cli_test_command})
  set_tests_properties(test_cli PROPERTIES TIMEOUT 300)
endif()
