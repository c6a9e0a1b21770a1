# The server-client tests run the loopback configuration server and the
# desktop Java part (for the reachability answer).
add_dependencies(test_server salon_java)
