// The configuration-server client's public face: a process-wide singleton
// that the game manager starts and the ad service asks about the super
// cross-promotion mode.
#pragma once
#include "eng/Engine.h"

class VeltoGRPServer : public eng::Object {
public:
    static VeltoGRPServer* instance();
    virtual bool init();

    // True while the last configuration answer asked for super cross
    // promotion: only the end-of-game placement is then served.
    bool isSuperCrossPromoMode() const;
    // Set from the parsed server answer (and by tests).
    void setSuperCrossPromoMode(bool on);

private:
    VeltoGRPServer() = default;
    static VeltoGRPServer* veltoAdService;
    // Kept here until the HTTP service that parses the answer owns it.
    bool superCrossPromoMode_ = false;
};
