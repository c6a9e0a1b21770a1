// The configuration-server client's public face: a process-wide singleton
// that owns the HTTP service and forwards to it. The game manager starts the
// one fetch of the process; the ad service asks about the super
// cross-promotion mode.
#pragma once
#include "eng/Engine.h"
#include "server/VeltoHTTPServiceX.h"

class VeltoServiceDelegate;

class VeltoGRPServer : public eng::Object {
public:
    static VeltoGRPServer* instance();
    virtual bool init();

    void setAdDelegate(VeltoServiceDelegate* delegate);
    // Starts one fetch; the delegate hears one ad-placement result and then
    // one cross-promo result.
    void gameImplementationAPI(const char* gameKey, const char* email, const char* token);
    void setDevMode(bool on);
    bool isDevMode() const;
    // True while the last configuration answer asked for super cross
    // promotion: only the end-of-game placement is then served.
    bool isSuperCrossPromoMode() const;
    void setSuperCrossPromoMode(bool on);
    eng::Dictionary* getAdPlacementData();
    eng::Array* getCrossPromoData();
    VeltoHTTPServiceX* getService() const { return service_.get(); }

private:
    VeltoGRPServer();
    static VeltoGRPServer* veltoAdService;
    eng::Ref<VeltoHTTPServiceX> service_;
};
