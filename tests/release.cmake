# What our users download, checked on the build machine (no Wine): pelorin.exe within the size
# its download is held to, every Windows program needing only the system's DLLs, and a configure
# that cannot be left half-done.
if(NOT (CMAKE_CROSSCOMPILING AND WIN32))
  return()
endif()

set(check_programs python3 ${CMAKE_SOURCE_DIR}/tools/check_windows_program.py)
# The bound holds for the optimised program that the release zip carries.
if(CMAKE_BUILD_TYPE MATCHES "^(MinSizeRel|Release)$" AND TARGET pelorin)
  add_test(NAME release_pelorin_exe_size COMMAND ${check_programs} --max-kib 400
           $<TARGET_FILE:pelorin>)
endif()
add_test(NAME release_programs_need_only_system_dlls COMMAND ${check_programs}
         $<TARGET_FILE:pelorin> $<TARGET_FILE:pelorin-pictures> $<TARGET_FILE:pelorin-archive>)

# The same check must see a program that needs the compiler's run-time DLLs.
add_executable(release_dynamic_runtime_probe release_dynamic_runtime_probe.cpp)
add_test(NAME release_check_sees_run_time_dlls COMMAND ${check_programs}
         $<TARGET_FILE:release_dynamic_runtime_probe>)
set_tests_properties(release_check_sees_run_time_dlls PROPERTIES
  PASS_REGULAR_EXPRESSION "needs DLLs that Windows does not have: .*libstdc\\+\\+-6\\.dll")

add_test(NAME release_configure_guards
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/configure_guards.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/configure_guards)
set_tests_properties(release_configure_guards PROPERTIES TIMEOUT 300)

set_property(GLOBAL APPEND PROPERTY PELORIN_HOST_TESTS release_programs_need_only_system_dlls
             release_check_sees_run_time_dlls release_configure_guards)
if(TEST release_pelorin_exe_size)
  set_property(GLOBAL APPEND PROPERTY PELORIN_HOST_TESTS release_pelorin_exe_size)
endif()
