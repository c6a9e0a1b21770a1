#include "server/VeltoGRPServer.h"

VeltoGRPServer* VeltoGRPServer::veltoAdService = nullptr;

VeltoGRPServer* VeltoGRPServer::instance() {
    if (!veltoAdService) {
        veltoAdService = new VeltoGRPServer();
        veltoAdService->init();
    }
    return veltoAdService;
}

bool VeltoGRPServer::init() { return true; }

bool VeltoGRPServer::isSuperCrossPromoMode() const { return superCrossPromoMode_; }

void VeltoGRPServer::setSuperCrossPromoMode(bool on) { superCrossPromoMode_ = on; }
