# Turns config/game.settings (NAME = value, # comments) into a header of
# typed constants, regenerated whenever the settings file changes. Each key
# the game reads has a kind: a switch ("on" or "off") becomes a constexpr
# bool, an integer a constexpr integer, and a text a constexpr string that
# must match its form. A value out of its kind stops the configure with the
# key and the reason, so a typo never reaches the game as a quiet default.
# Keys not in the table stay texts.
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
set(SALON_SETTING_KINDS
  "GAME_TITLE|text"
  "CHARTBOOST_APP_ID|text|^[0-9a-f]+$"
  "CHARTBOOST_APP_SIGNATURE|text|^[0-9a-f]+$"
  "ADMOB_BANNER_UNIT_ID|text|^[0-9a-f]+$"
  "INMOBI_APP_ID|text|^[0-9a-f]+$"
  # Passed to Java as 64-bit integers.
  "INMOBI_BANNER_SLOT_LARGE|int64"
  "INMOBI_BANNER_SLOT_MEDIUM|int64"
  "INMOBI_BANNER_SLOT_SMALL|int64"
  "INMOBI_INTERSTITIAL_SLOT|int64"
  # Passed to Java as texts of decimal digits.
  "LEADBOLT_BANNER_SECTION|text|^[0-9]+$"
  "LEADBOLT_NOTIFICATION_SECTION|text|^[0-9]+$"
  "LEADBOLT_APPWALL_SECTION|text|^[0-9]+$"
  # Passed to Java as a 32-bit int.
  "HEYZAP_ID|int"
  "PLAYHAVEN_TOKEN|text|^[0-9a-f]+$"
  "PLAYHAVEN_SECRET|text|^[0-9a-f]+$"
  "ADCOLONY_APP_ID|text|^[0-9a-f]+$"
  "VUNGLE_APP_ID|text|^[0-9a-f]+$"
  "GA_TRACKING_ID|text|^UA-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]-[0-9][0-9]$"
  "APP_ACTIVITY_CLASS|text|^[A-Za-z_][A-Za-z0-9_/$]*$"
  "GAME_IMPLEMENTATION_KEY|text|^[0-9a-fA-F-]+$"
  "CONFIG_SERVER_PRODUCTION_BASE|text|^https?://[^ ]*[^/ ]$"
  "CONFIG_SERVER_DEVELOPMENT_BASE|text|^https?://[^ ]*[^/ ]$"
  "PRIVACY_POLICY_URL|text|^https?://[^ ]+$"
  "PRIVACY_POLICY_URL_SECOND_BRAND|text|^https?://[^ ]+$"
  "CONTACT_EMAIL|text|^[^@ ]+@[^@ ]+$"
  "PARENTAL_GATE|switch"
  "START_WITH_LOADING_SCENE|switch"
  "SHOW_PLAY_GAME_PROMO|switch"
  "PHOTO_ALBUM|switch")

# salon_setting_constant(NAME VALUE OUT): the C++ line for one setting, or a
# configure error naming the key, its value and what it should be.
function(salon_setting_constant name value out)
  set(kind text)
  set(form "")
  foreach(entry IN LISTS SALON_SETTING_KINDS)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 key)
    if(key STREQUAL name)
      list(GET parts 1 kind)
      list(LENGTH parts n)
      if(n GREATER 2)
        list(GET parts 2 form)
      endif()
    endif()
  endforeach()
  set(where "config/game.settings: ${name} = \"${value}\"")
  if(kind STREQUAL "switch")
    if(value STREQUAL "on")
      set(line "inline constexpr bool ${name} = true;")
    elseif(value STREQUAL "off")
      set(line "inline constexpr bool ${name} = false;")
    else()
      message(FATAL_ERROR "${where}: must be on or off")
    endif()
  elseif(kind STREQUAL "int" OR kind STREQUAL "int64")
    # Digit counts keep the value inside the type: nine digits fit a 32-bit
    # int, eighteen a 64-bit one.
    if(kind STREQUAL "int")
      set(digits 9)
      set(type int)
      set(suffix "")
    else()
      set(digits 18)
      set(type "long long")
      set(suffix "LL")
    endif()
    string(LENGTH "${value}" length)
    if(NOT value MATCHES "^[0-9]+$" OR length GREATER digits)
      message(FATAL_ERROR "${where}: must be a decimal integer of at most ${digits} digits")
    endif()
    # No leading zeros: C++ would read the number as octal.
    string(REGEX REPLACE "^0+([0-9])" "\\1" value "${value}")
    set(line "inline constexpr ${type} ${name} = ${value}${suffix};")
  else()
    if(NOT form STREQUAL "" AND NOT value MATCHES "${form}")
      message(FATAL_ERROR "${where}: does not have the form ${form}")
    endif()
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(line "inline constexpr const char* ${name} = \"${value}\";")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(salon_generate_settings in out)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${in}")
  endif()
  file(STRINGS "${in}" lines)
  set(body "// Generated from config/game.settings; edit that file.\n#pragma once\nnamespace config {\n")
  set(seen)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]*=[ \t]*(.*)$")
      message(FATAL_ERROR "game.settings: cannot read line: ${line}")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(name IN_LIST seen)
      message(FATAL_ERROR "config/game.settings: ${name} is set twice")
    endif()
    list(APPEND seen "${name}")
    salon_setting_constant("${name}" "${value}" constant)
    string(APPEND body "${constant}\n")
  endforeach()
  foreach(entry IN LISTS SALON_SETTING_KINDS)
    string(REGEX REPLACE "\\|.*" "" key "${entry}")
    if(NOT key IN_LIST seen)
      message(FATAL_ERROR "config/game.settings: ${key} is missing")
    endif()
  endforeach()
  string(APPEND body "}  // namespace config\n")
  file(WRITE "${out}.tmp" "${body}")
  file(COPY_FILE "${out}.tmp" "${out}" ONLY_IF_DIFFERENT)
endfunction()

# cmake -DIN=<settings file> -DOUT=<header> -P Settings.cmake: the same
# generation on its own (the settings test uses it).
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  salon_generate_settings("${IN}" "${OUT}")
endif()
