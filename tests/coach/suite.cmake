# The coach tests record what the desktop Java part receives (no analytics from the hand).
add_dependencies(test_coach salon_java)
