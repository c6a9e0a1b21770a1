# The interstitial tests record what the desktop Java part receives.
add_dependencies(test_charsel salon_java)
