# The gate tests record the calls the desktop Java part receives.
add_dependencies(test_gate salon_java)
