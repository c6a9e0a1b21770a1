# The game tests record what the desktop Java part receives.
add_dependencies(test_core salon_java)
