# A suite run by hand, whole: its tests need a process each (the game's
# singletons, the one JVM), and the suites' main gives them one.
if(TARGET test_dailybonus)
  add_test(NAME suites.DailyBonusRunsWholeByHand COMMAND test_dailybonus)
  set_tests_properties(suites.DailyBonusRunsWholeByHand PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" TIMEOUT 300
    PASS_REGULAR_EXPRESSION "[0-9]+ tests, [0-9]+ passed, 0 failed")
endif()
