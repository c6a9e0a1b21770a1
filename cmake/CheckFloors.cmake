# cmake -DROOT=<source dir> -P CheckFloors.cmake
# The floors stay apart: the engine core and the game include no SDL header
# and nothing of the backend or the desktop host; the backend and the
# engine's test suites include nothing of the game or the host; and neither
# engine nor game asks the compiler whether a header or a member exists yet.
# Each stray include is printed with its file.
set(rules
  "engine/eng|#include[ \t]*[<\"](SDL|backend/|desktop/)"
  "jni/Classes|#include[ \t]*[<\"](SDL|backend/|desktop/)"
  "engine/backend|#include[ \t]*\"(desktop/|core/|catalogue/|salon/|menus/|ads/|server/|promo/|gate/|bridges/)"
  # Code does not probe for what is not written yet: a misspelt name would
  # silently keep it on the "not yet" branch. Declare the member instead.
  "engine|#(el)?if.*__has_include"
  "jni/Classes|#(el)?if.*__has_include"
  "jni/Classes|.*if constexpr \\(requires")
# The engine's test suites include nothing of the game, the host or the
# game's test support, not even through a relative path.
include(${CMAKE_CURRENT_LIST_DIR}/EngineSuites.cmake)
foreach(suite IN LISTS SALON_ENGINE_SUITES)
  list(APPEND rules
    "tests/${suite}|#include[ \t]*[<\"]([^>\"]*/)?(jni|desktop|java|support/game)/"
    "tests/${suite}|#include[ \t]*[<\"]([./]*/)?(core|catalogue|salon|menus|ads|server|promo|gate|bridges|album)/"
    "tests/${suite}|#include[ \t]*[<\"]([^>\"]*/)?(JavaTestSupport.h|GameConfig.h)")
endforeach()
set(bad)
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts dir)
  list(JOIN parts "|" pattern)
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*${pattern}")
    foreach(line IN LISTS includes)
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      list(APPEND bad "${rel}: ${line}")
    endforeach()
  endforeach()
endforeach()
# The game's folders, lowest first. An include of a higher folder's header
# is an upward one: the hub of singletons and the scene table need a few,
# listed here as "FILE HEADER" (a header ending in "/" stands for the whole
# folder); any other upward include fails, so a new one is a decision made
# here rather than a drift.
set(folders bridges catalogue core server ads promo gate menus salon album)
set(upward
  # Their assertion, the game manager's design-screen conversions, the picker's overlay and sounds.
  "bridges/GameCenter.cpp core/GameManager.h"
  "catalogue/GridLayer.cpp core/Overlay.h"
  "catalogue/GridLayer.cpp core/SoundManager.h"
  "catalogue/GridLayer.cpp core/GameAssert.h"
  "catalogue/GridLayer.cpp core/GameManager.h"
  # The launch and the game manager: the daily bonus registered first, the
  # ad service default-configured, the server client and cross promotion.
  "core/AppDelegate.cpp ads/VeltoAdServiceX.h"
  "core/AppDelegate.cpp menus/DailyBonus.h"
  "core/GameManager.cpp ads/VeltoAdServiceX.h"
  "core/GameManager.cpp promo/CrossPromoX.h"
  "core/GameManager.cpp server/VeltoGRPServer.h"
  "core/GameManager.h server/VeltoServiceDelegate.h"
  # The scene base: the daily-bonus hint and the house icons banner.
  "core/BaseScene.cpp menus/PlayBonusMessage.h"
  "core/BaseScene.cpp promo/CrossPromoX.h"
  "core/BaseScene.cpp promo/HouseIconsBannerLayer.h"
  # The scene table names every scene.
  "core/SceneTable.cpp salon/"
  "core/SceneTable.cpp menus/"
  "core/SceneTable.cpp promo/"
  "core/SceneTable.cpp album/"
  # The server's answer fills the ad service's and cross promotion's records.
  "server/VeltoHTTPServiceX.cpp ads/NetworkAdObj.h"
  "server/VeltoHTTPServiceX.cpp promo/CrossPromo.h"
  # House ads and the promotions open through the grown-up guard; the
  # service shows the promoted-games scene; the splash is cross promotion's.
  "ads/VeltoAdServiceX.cpp promo/CrossPromoX.h"
  "ads/VeltoHouseAdsX.cpp gate/GrownUpGuard.h"
  "promo/CrossPromoX.cpp gate/GrownUpGuard.h"
  "promo/CrossPromoX.cpp menus/LoadingScene.h"
  # The camera keeps a photo; the main menu shows the album's button.
  "menus/MainMenuScene.cpp album/PhotoAlbum.h"
  "salon/EndGameScene.cpp album/PhotoAlbum.h")
file(GLOB_RECURSE game "${ROOT}/jni/Classes/*.h" "${ROOT}/jni/Classes/*.cpp")
foreach(f IN LISTS game)
  file(RELATIVE_PATH rel "${ROOT}/jni/Classes" "${f}")
  string(REGEX MATCH "^[^/]+" from "${rel}")
  list(FIND folders "${from}" fromRank)
  file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" to "${header}")
    list(FIND folders "${to}" toRank)
    if(fromRank LESS 0 OR toRank LESS_EQUAL fromRank)
      continue()
    endif()
    list(FIND upward "${rel} ${header}" exact)
    list(FIND upward "${rel} ${to}/" whole)
    if(exact LESS 0 AND whole LESS 0)
      list(APPEND bad "jni/Classes/${rel}: ${line} (an upward include: ${from} is below ${to}, so list it in cmake/CheckFloors.cmake if it is meant)")
    endif()
  endforeach()
endforeach()
if(bad)
  list(REMOVE_DUPLICATES bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "includes across the floors, or probes for code not written yet:\n  ${text}")
endif()
message(STATUS "floors apart")
