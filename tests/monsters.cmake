# The server's monster tables: reading every quirk and every damage, the one write with its
# backup, proof and journal, a failure at every step, every refusal, and undo.
foreach(test test_monster_tables test_monster_writes)
  pelorin_add_gtest(${test} ${test}.cpp)
  target_link_libraries(${test} PRIVATE pelorin_monsters pelorin_paradox_writer SQLite::SQLite3)
endforeach()
