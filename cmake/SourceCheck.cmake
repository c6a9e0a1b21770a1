# Sources are listed by hand, so that a target says what it builds; this
# check makes a file that was added to a folder but not to its list a
# configure error that names the file, instead of a link error later.
#
# salon_check_sources(<dir> <target>...): every .cpp under dir is a source of
# one of the targets.
function(salon_check_sources dir)
  file(GLOB_RECURSE on_disk CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(known)
  foreach(target IN LISTS ARGN)
    get_target_property(listed ${target} SOURCES)
    get_target_property(base ${target} SOURCE_DIR)
    foreach(src IN LISTS listed)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY "${base}" NORMALIZE OUTPUT_VARIABLE abs)
      list(APPEND known "${abs}")
    endforeach()
  endforeach()
  set(missing)
  foreach(f IN LISTS on_disk)
    cmake_path(NORMAL_PATH f)
    if(NOT f IN_LIST known)
      file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${f}")
      list(APPEND missing "${rel}")
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " lines)
    file(RELATIVE_PATH where "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "Sources missing from the lists in ${where}:\n  ${lines}")
  endif()
endfunction()
