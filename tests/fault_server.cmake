# The loopback fault server's own promises (support/fault_server.sh starts it).
add_test(NAME fault_server.ServesNothingOutsideItsFoldersAndKeepsSessionsApart
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/support/fault_server_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(fault_server.ServesNothingOutsideItsFoldersAndKeepsSessionsApart PROPERTIES TIMEOUT 120)
