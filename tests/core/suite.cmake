# The game tests record what the desktop Java part receives.
add_dependencies(test_core salon_java)
# The phone's lifecycle events are pushed through SDL; the settings store's
# flushes are read from its file.
target_link_libraries(test_core PRIVATE PkgConfig::SDL PkgConfig::SQLITE)
