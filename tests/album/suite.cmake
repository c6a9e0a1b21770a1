# The album tests record what the desktop Java part receives (the gallery).
add_dependencies(test_album salon_java)
