# The menu tests record what the desktop Java part receives.
add_dependencies(test_menus salon_java)
