# The tool scenes' tests record what the desktop Java part receives.
add_dependencies(test_tools salon_java)
