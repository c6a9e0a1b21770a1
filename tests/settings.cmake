# config/game.settings: a value out of its kind stops the configure and says
# which key and why (tests/settings/check.sh has the cases).
add_test(NAME settings.BadValuesStopTheConfigure
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/settings/check.sh ${CMAKE_COMMAND} ${CMAKE_SOURCE_DIR})
