# The tool scenes' tests record what the desktop Java part receives.
add_dependencies(test_salon_tools salon_java)
