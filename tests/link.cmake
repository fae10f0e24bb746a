# The website link: the pure rules everywhere, starting programs where /proc can watch it, and the
# whole program under a virtual X server.
pelorin_add_gtest(test_link test_link.cpp)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  pelorin_add_gtest(test_link_launch test_link_launch.cpp)
  # A launch that never returned would hang here rather than fail.
  set_tests_properties(test_link_launch PROPERTIES TIMEOUT 120)
endif()

if(NOT CMAKE_CROSSCOMPILING AND TARGET pelorin)
  add_test(NAME website_launch_e2e
           COMMAND xvfb-run -a bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/website_launch.sh
                   $<TARGET_FILE:pelorin>)
  set_tests_properties(website_launch_e2e PROPERTIES TIMEOUT 300)
endif()
