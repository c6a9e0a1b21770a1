# Whole-program checks of the host: a script played against the demo, and a
# bad script that must stop the host with its line number and a failure code.
if(TARGET salon_host)
  set(_host_env "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;GAME_ASSET_ROOT=${SALON_ASSET_ROOT}")
  add_test(NAME host.demo_script
    COMMAND sh -c "dir=$(mktemp -d) && cd \"$dir\" && \"$0\" --headless --demo --no-jvm --writable-dir \"$dir/w\" --script \"$1\" && test -s demo_walk.png; rc=$?; rm -rf \"$dir\"; exit $rc"
            $<TARGET_FILE:salon_host> ${CMAKE_CURRENT_LIST_DIR}/demo_walk.script)
  add_test(NAME host.bad_script
    COMMAND sh -c "\"$0\" --headless --no-jvm --script \"$1\" 2>&1; test $? -ne 0 || echo 'exit code 0'"
            $<TARGET_FILE:salon_host> ${CMAKE_CURRENT_LIST_DIR}/bad.script)
  set_tests_properties(host.bad_script PROPERTIES
    PASS_REGULAR_EXPRESSION "script:3: unknown command \"hop\""
    FAIL_REGULAR_EXPRESSION "exit code 0")
  add_test(NAME host.bad_option
    COMMAND sh -c "\"$0\" --headless --size 12 2>&1; test $? -eq 2 || echo 'wrong exit code'"
            $<TARGET_FILE:salon_host>)
  set_tests_properties(host.bad_option PROPERTIES
    PASS_REGULAR_EXPRESSION "--size: needs WxH"
    FAIL_REGULAR_EXPRESSION "wrong exit code")
  # Options refused before anything starts, each with exit code 2 and its reason.
  add_test(NAME host.refused_options
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/refused_options.sh $<TARGET_FILE:salon_host>)
  # --help and the README's table of options name the same options.
  add_test(NAME host.help_matches_readme
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/help_matches_readme.sh $<TARGET_FILE:salon_host> ${CMAKE_SOURCE_DIR}/desktop/README.md)
  # A device given as a script is refused at once instead of read for ever.
  add_test(NAME host.device_script
    COMMAND sh -c "\"$0\" --headless --no-jvm --script /dev/zero 2>&1; test $? -eq 2 || echo 'wrong exit code'"
            $<TARGET_FILE:salon_host>)
  set_tests_properties(host.device_script PROPERTIES
    PASS_REGULAR_EXPRESSION "script:0: /dev/zero is not a regular file"
    FAIL_REGULAR_EXPRESSION "wrong exit code")
  add_test(NAME host.parental_gate_script
    COMMAND sh -c "dir=$(mktemp -d) && \"$0\" --headless --size 768x1024 --writable-dir \"$dir/w\" --call salon_show_parental_gate --script \"$1\"; rc=$?; rm -rf \"$dir\"; exit $rc"
            $<TARGET_FILE:salon_host> ${CMAKE_CURRENT_LIST_DIR}/parental_gate.script)
  set_tests_properties(host.demo_script host.bad_script host.bad_option host.refused_options host.help_matches_readme host.device_script host.parental_gate_script PROPERTIES ENVIRONMENT "${_host_env}" TIMEOUT 120)
endif()

# Every scene and overlay at every window shape of the size table: nothing a
# child touches or reads leaves the window, nothing is parked in the
# margins, every pixel is covered by a background; one contact sheet a size.
if(TARGET salon_host)
  add_test(NAME host.layout_check
    COMMAND sh -c "dir=$(mktemp -d) && \"$0\" --no-jvm --seed 1 --layout-check \"$dir\" --layout-jobs 3; rc=$?; n=$(ls \"$dir\"/layout-*.png | wc -l); rm -rf \"$dir\"; test $rc -eq 0 && test $n -eq 13"
            $<TARGET_FILE:salon_host>)
  set_tests_properties(host.layout_check PROPERTIES ENVIRONMENT "${_host_env}" PROCESSORS 3 TIMEOUT 600)
  # The check is no rubber stamp: on the old rule (the scale from the height
  # alone) a tall phone's buttons leave the window, and it says so.
  add_test(NAME host.layout_check_old_rule
    COMMAND sh -c "dir=$(mktemp -d) && out=$(\"$0\" --no-jvm --seed 1 --layout-check \"$dir\" --layout-sizes 540x1170 --layout-rule height); rc=$?; rm -rf \"$dir\"; test $rc -eq 1 && echo \"$out\" | grep -q 'layout 540x1170 main-menu: button MainMenu/play.png at .* leaves the window' && echo \"$out\" | grep -q 'layout 540x1170 character-selection: button .*char_1.png at .* leaves the window'"
            $<TARGET_FILE:salon_host>)
  set_tests_properties(host.layout_check_old_rule PROPERTIES ENVIRONMENT "${_host_env}" TIMEOUT 300)
endif()

# The monkey's seeds, scripts and fault reports, from outside the host.
if(TARGET salon_host)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME host.monkey COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/monkey_check.py $<TARGET_FILE:salon_host>)
  set_tests_properties(host.monkey PROPERTIES ENVIRONMENT "${_host_env}" TIMEOUT 600)
endif()

# The long monkey's farm passes JVM options to every launch and counts the
# JNI warnings -Xcheck:jni prints.
if(TARGET salon_host)
  add_test(NAME host.farm_counts_jni_warnings
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/farm_jni_check.sh ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/monkey_farm.py)
endif()

# A short monkey at every scene the host knows, three at a time; on the
# sanitizer build the leak checker is on for it.
if(TARGET salon_host)
  add_test(NAME host.monkey_every_scene
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/monkey_farm.py --host $<TARGET_FILE:salon_host>
            --events 2700 --shard-events 150 --jobs 3 --size 192x256 --seed 1)
  set_tests_properties(host.monkey_every_scene PROPERTIES
    ENVIRONMENT "${_host_env};ASAN_OPTIONS=detect_leaks=1" PROCESSORS 3 TIMEOUT 900)
endif()
