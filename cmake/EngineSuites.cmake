# The test suites of the engine (folders under tests/): each links the
# engine's and the backend's objects and the engine floor of the test
# support (tests/support/), never the game's library or the host, so no
# header of the game or the host is on its include path. The floors check
# also refuses a path that reaches them from one of these folders.
set(SALON_ENGINE_SUITES assets backend engine_core engine_services engine_ui)
