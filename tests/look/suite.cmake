# The game tests record what the desktop Java part receives.
add_dependencies(test_look salon_java)
