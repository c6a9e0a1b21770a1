# The scripted playthrough: the host plays tests/e2e/washing_playthrough.script
# headless against the recording Java part.
if(TARGET salon_host)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME e2e.WashingPlaythrough
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_playthrough.py
                   $<TARGET_FILE:salon_host> ${CMAKE_BINARY_DIR}/tests/e2e-playthrough)
  set_tests_properties(e2e.WashingPlaythrough PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GAME_ASSET_ROOT=${SALON_ASSET_ROOT}" TIMEOUT 600)
endif()
