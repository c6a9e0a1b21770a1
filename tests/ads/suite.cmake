# The ad tests record the calls the desktop Java part receives.
add_dependencies(test_ads salon_java)

# The whole program on desktop: launch requests, simulated ready reports and
# the self-test started through the host's --call option.
if(TARGET salon_host)
  add_test(NAME ads.desktop.MediationInTheLog
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/ads/desktop_mediation.sh $<TARGET_FILE:salon_host>)
  set_tests_properties(ads.desktop.MediationInTheLog PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GAME_ASSET_ROOT=${SALON_ASSET_ROOT}" TIMEOUT 120)
endif()
