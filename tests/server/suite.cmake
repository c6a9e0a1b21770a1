# The server-client tests run the loopback configuration server (the run's
# shared one) and the desktop Java part (for the reachability answer).
add_dependencies(test_server salon_java)
target_link_libraries(test_server PRIVATE salon_fault_server)
set(suite_properties FIXTURES_REQUIRED salon_fault_server)

# The host's --server-base and --fetch against the same server.
if(TARGET salon_host)
  add_test(NAME server.desktop.HostFetchesFromTheLoopbackServer
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/server/host_fetch.sh $<TARGET_FILE:salon_host> ${CMAKE_SOURCE_DIR})
  set_tests_properties(server.desktop.HostFetchesFromTheLoopbackServer PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GAME_ASSET_ROOT=${SALON_ASSET_ROOT}" TIMEOUT 120)
endif()
