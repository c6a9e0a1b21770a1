# The game tests record what the desktop Java part receives.
add_dependencies(test_catalogue salon_java)
