# The game tests record what the desktop Java part receives.
add_dependencies(test_look salon_java)

# Her hair colour read off the host's screenshots from washing to the end
# scene, for each princess, with no colour picked and with one.
if(TARGET salon_host)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME look.hair_colour_kept
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/hair_colour_kept.py $<TARGET_FILE:salon_host>)
  set_tests_properties(look.hair_colour_kept PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GAME_ASSET_ROOT=${SALON_ASSET_ROOT}" TIMEOUT 300)
endif()
