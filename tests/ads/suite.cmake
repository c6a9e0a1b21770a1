# The ad tests record the calls the desktop Java part receives.
add_dependencies(test_ads salon_java)
