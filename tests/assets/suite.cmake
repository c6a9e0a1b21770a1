# The picture checks read the stored rows of each PNG.
find_package(ZLIB REQUIRED)
target_link_libraries(test_assets PRIVATE ZLIB::ZLIB)
