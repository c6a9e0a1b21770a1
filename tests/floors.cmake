# The engine core and the game name no SDL header and nothing of the
# backend or the host (cmake/CheckFloors.cmake).
add_test(NAME floors.NothingIncludedAcrossTheFloors
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/CheckFloors.cmake)
# Upward includes between the game's folders only as listed there.
add_test(NAME floors.NewUpwardIncludeFails
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/floors_upward.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}/cmake/CheckFloors.cmake)
# The engine's suites (cmake/EngineSuites.cmake) include nothing of the game or the host.
add_test(NAME floors.EngineSuiteIncludesNoGame
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/floors_engine_suites.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR}/cmake/CheckFloors.cmake)
