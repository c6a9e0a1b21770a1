# The cross-promotion tests record what the desktop Java part receives.
add_dependencies(test_promo salon_java)
