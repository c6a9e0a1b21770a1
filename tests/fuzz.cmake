# Replays of the fuzz harnesses over their committed corpora (fuzz/corpus/<name>/):
# every seed and every input that once crashed must go through cleanly.
get_property(fuzz_names GLOBAL PROPERTY SALON_FUZZ_NAMES)
get_property(fuzz_enabled GLOBAL PROPERTY SALON_FUZZ_ENABLED)
# A libFuzzer binary given -runs=0 only runs what it is given; undefined
# behaviour stops it, apart from the known faults listed in the suppressions.
set(fuzz_args)
set(fuzz_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GAME_ASSET_ROOT=${SALON_ASSET_ROOT}")
if(fuzz_enabled)
  set(fuzz_args -runs=0)
  list(APPEND fuzz_env "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=${CMAKE_SOURCE_DIR}/fuzz/ubsan-known.supp")
endif()
foreach(name IN LISTS fuzz_names)
  if(TARGET fuzz_${name})
    add_test(NAME fuzz.${name} COMMAND $<TARGET_FILE:fuzz_${name}> ${fuzz_args} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz.${name} PROPERTIES
      ENVIRONMENT "${fuzz_env}" TIMEOUT 120)
  endif()
endforeach()
