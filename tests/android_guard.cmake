# Configuring for Android without the sources and the prefix it needs stops
# at once and names each missing piece.
add_test(NAME android.ConfigureNamesWhatIsMissing
  COMMAND sh -c "dir=$(mktemp -d) && \"$0\" -S \"$1\" -B \"$dir\" -DANDROID=ON -DANDROID_ABI=arm64-v8a 2>&1; rc=$?; rm -rf \"$dir\"; test $rc -ne 0 || echo 'configure succeeded'"
          ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR})
set_tests_properties(android.ConfigureNamesWhatIsMissing PROPERTIES
  PASS_REGULAR_EXPRESSION "An Android build of libsalon.so needs.*SALON_ANDROID_SDL2_SOURCE.*SALON_ANDROID_PREFIX: no lib/pkgconfig"
  FAIL_REGULAR_EXPRESSION "configure succeeded" TIMEOUT 120)
