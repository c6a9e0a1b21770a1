# cmake -DROOT=<source dir> -P CheckFloors.cmake
# The floors stay apart: the engine core and the game include no SDL header
# and nothing of the backend or the desktop host; the backend includes
# nothing of the game or the host; and neither engine nor game asks the
# compiler whether a header or a member exists yet. Each stray include is printed with its
# file.
set(rules
  "engine/eng|#include[ \t]*[<\"](SDL|backend/|desktop/)"
  "jni/Classes|#include[ \t]*[<\"](SDL|backend/|desktop/)"
  "engine/backend|#include[ \t]*\"(desktop/|core/|catalogue/|salon/|menus/|ads/|server/|promo/|gate/|bridges/)"
  # Code does not probe for what is not written yet: a misspelt name would
  # silently keep it on the "not yet" branch. Declare the member instead.
  "engine|#(el)?if.*__has_include"
  "jni/Classes|#(el)?if.*__has_include"
  "jni/Classes|.*if constexpr \\(requires")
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
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "includes across the floors, or probes for code not written yet:\n  ${text}")
endif()
message(STATUS "floors apart")
