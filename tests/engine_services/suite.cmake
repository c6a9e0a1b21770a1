# The image, audio and settings tests make their fixtures with the libraries
# under the engine.
target_link_libraries(test_engine_services PRIVATE PkgConfig::SDL PkgConfig::SQLITE)
