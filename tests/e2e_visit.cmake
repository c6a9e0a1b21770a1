# The whole visit, twice: the host plays tests/e2e/whole_visit.script headless
# against the recording Java part, a day after a first launch.
if(TARGET salon_host)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME e2e.WholeVisit
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_whole_visit.py
                   $<TARGET_FILE:salon_host> ${CMAKE_BINARY_DIR}/tests/e2e-whole-visit)
  set_tests_properties(e2e.WholeVisit PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GAME_ASSET_ROOT=${SALON_ASSET_ROOT}" TIMEOUT 900)
endif()
