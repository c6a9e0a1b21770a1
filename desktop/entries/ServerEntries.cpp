// Entries the desktop host looks up by name (--server-base, --fetch): a
// tester points the client at a server of their own and starts the fetch
// that the game's own flow leaves to the loading scene.
#include "core/GameManager.h"
#include "server/VeltoGRPServer.h"

extern "C" {

__attribute__((visibility("default"))) void salon_server_use_base(const char* base) {
    VeltoGRPServer* server = VeltoGRPServer::instance();
    server->getService()->setDevelopmentBase(base ? base : "");
    server->setDevMode(true);
    eng::log("SDK::configuration server base for this run: %s", base ? base : "");
}

__attribute__((visibility("default"))) void salon_server_fetch() {
    GameManager::sharedGameManager()->initiateVeltoGRPSDK();
}
}
