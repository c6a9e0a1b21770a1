/*
 * Creates the shared instance on first use and passes each call to the HTTP service it holds,
 * which keeps the mode flags, the delegate and the results. Nothing is cached here, so a getter
 * reflects the service's current state. The delegate should be set before the fetch, because an
 * offline fetch reports before gameImplementationAPI returns.
 */
#include "server/VeltoGRPServer.h"

VeltoGRPServer* VeltoGRPServer::veltoAdService = nullptr;

VeltoGRPServer* VeltoGRPServer::instance() {
    if (!veltoAdService) {
        veltoAdService = new VeltoGRPServer();
        veltoAdService->init();
    }
    return veltoAdService;
}

VeltoGRPServer::VeltoGRPServer() : service_(VeltoHTTPServiceX::create()) {}

bool VeltoGRPServer::init() { return true; }

void VeltoGRPServer::setAdDelegate(VeltoServiceDelegate* delegate) { service_->setDelagate(delegate); }

void VeltoGRPServer::gameImplementationAPI(const char* gameKey, const char* email, const char* token) {
    service_->makeGameImplementationCall(gameKey, email, token);
}

void VeltoGRPServer::setDevMode(bool on) { service_->setDevMode(on); }

bool VeltoGRPServer::isDevMode() const { return service_->getIsDevMode(); }

bool VeltoGRPServer::isSuperCrossPromoMode() const { return service_->getSuperCrossPromoMode(); }

void VeltoGRPServer::setSuperCrossPromoMode(bool on) { service_->setSuperCrossPromoMode(on); }

eng::Dictionary* VeltoGRPServer::getAdPlacementData() { return service_->getAdPlacementDictionay(); }

eng::Array* VeltoGRPServer::getCrossPromoData() { return service_->getCrossPromoList(); }
