# The picture browser's model: what is open and selected, and the first screen read off the
# window's thread.
pelorin_add_gtest(test_browser_first_screen test_browser_first_screen.cpp)
target_link_libraries(test_browser_first_screen PRIVATE pelorin_archive_writer)
pelorin_add_gtest(test_browser_model test_browser_model.cpp)
target_link_libraries(test_browser_model PRIVATE pelorin_archive_writer)
