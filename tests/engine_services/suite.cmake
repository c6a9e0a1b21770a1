# The image, audio and settings tests make their fixtures with the libraries
# under the engine; the HTTP tests talk to the run's shared fault server.
target_link_libraries(test_engine_services PRIVATE PkgConfig::SDL PkgConfig::SQLITE salon_fault_server)
set(suite_properties FIXTURES_REQUIRED salon_fault_server)
