# The picture archives: decoding rules, every format written by the test-side writer, the
# variants real client folders hold, the faults real files have, the folder scan.
foreach(test test_archive_pixels test_archive_formats test_archive_real_files test_archive_faults
             test_archive_folder test_archive_long_paths)
  pelorin_add_gtest(${test} ${test}.cpp)
  target_link_libraries(${test} PRIVATE pelorin_archive_writer)
endforeach()

# The memory map's resident pages, read from /proc (Linux only).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  pelorin_add_gtest(test_archive_file_memory test_archive_file_memory.cpp)
endif()
