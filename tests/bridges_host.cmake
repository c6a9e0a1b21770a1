# The desktop host started headless with the JVM (and its JNI checks) and
# without it; both must run the game and exit cleanly.
if(TARGET salon_host)
  foreach(mode jvm nojvm)
    add_test(NAME bridges.HostRunsHeadless_${mode}
      COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:salon_host> -DMODE=${mode}
              -DWORK=${CMAKE_BINARY_DIR}/tests/bridges/host-${mode}
              -P ${CMAKE_CURRENT_SOURCE_DIR}/bridges/host_check.cmake)
    set_tests_properties(bridges.HostRunsHeadless_${mode} PROPERTIES
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 120)
  endforeach()
endif()
