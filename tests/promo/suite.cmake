# The cross-promotion tests record what the desktop Java part receives.
add_dependencies(test_promo salon_java)

# The whole chain in the desktop host against the loopback configuration
# server: splash, fetch, promoted-games scene, main menu, house icons banner.
if(TARGET salon_host)
  add_test(NAME promo.desktop.SplashPromoMenuAndHouseBanner
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/promo/host_chain.sh $<TARGET_FILE:salon_host> ${CMAKE_SOURCE_DIR})
  set_tests_properties(promo.desktop.SplashPromoMenuAndHouseBanner PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GAME_ASSET_ROOT=${SALON_ASSET_ROOT}" TIMEOUT 120)
endif()
