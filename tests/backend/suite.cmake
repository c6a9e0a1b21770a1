# The backend's own tests reach SDL directly (window events, the renderer).
target_link_libraries(test_backend PRIVATE PkgConfig::SDL)
