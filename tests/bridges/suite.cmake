# The bridge tests run against the real JVM: the desktop Java part, a twin
# of its classes that lacks every method, and a probe that calls the native
# callbacks from Java.
include(UseJava)
file(GLOB_RECURSE twin_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bridges/java/twin/*.java)
file(GLOB_RECURSE probe_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bridges/java/probe/*.java)
add_jar(bridges_twin SOURCES ${twin_sources} OUTPUT_NAME bridges-twin OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests/bridges)
add_jar(bridges_probe SOURCES ${probe_sources} INCLUDE_JARS salon_java OUTPUT_NAME bridges-probe
        OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests/bridges)
add_dependencies(test_bridges bridges_twin bridges_probe salon_java)
