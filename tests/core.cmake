pelorin_add_gtest(test_runtime test_runtime.cpp)
pelorin_add_gtest(test_layout test_layout.cpp)
pelorin_add_gtest(test_yardstick_layout test_yardstick_layout.cpp)
pelorin_add_gtest(test_input_rules test_input_rules.cpp)
pelorin_add_gtest(test_geometry test_geometry.cpp)
pelorin_add_gtest(test_text test_text.cpp)
pelorin_add_gtest(test_calculate test_calculate.cpp)
pelorin_add_gtest(test_text_wrap test_text_wrap.cpp)
pelorin_add_gtest(test_program test_program.cpp)
pelorin_add_gtest(test_gif_decoder test_gif_decoder.cpp)

# The source folders' includes form no loop (app/ is used by calc/ and link/ and uses neither;
# the browser's rooms use each other in one direction), and the browser's portable rooms hold no
# toolkit.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME folder_graph
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_folder_graph.py
                   ${CMAKE_SOURCE_DIR})
  # The check itself, on small trees with a loop or a toolkit where it must not be.
  add_test(NAME folder_graph_rules
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/test_folder_graph.py)
endif()
