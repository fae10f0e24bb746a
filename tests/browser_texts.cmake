# The picture browser's texts: what went wrong, said from the failure's kind and facts.
pelorin_add_gtest(test_browser_failure_texts test_browser_failure_texts.cpp)
target_link_libraries(test_browser_failure_texts PRIVATE pelorin_archive_writer)
