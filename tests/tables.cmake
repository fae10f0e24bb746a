# The code tables: their text format, the built-in tables and both lookups.
pelorin_add_gtest(test_code_table test_code_table.cpp)
