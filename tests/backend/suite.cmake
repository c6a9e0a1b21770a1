# The backend's own tests reach SDL directly (window events, the renderer).
target_link_libraries(test_backend PRIVATE PkgConfig::SDL)
# The PNG checks write their own small pictures.
find_package(ZLIB REQUIRED)
target_link_libraries(test_backend PRIVATE ZLIB::ZLIB)
