# The game tests record what the desktop Java part receives.
add_dependencies(test_dailybonus salon_java)
