#include "bridges/VeltoReachabilityX.h"
#include "bridges/JavaCall.h"

int VeltoReachabilityX::ReturnNetworkStatus() {
    return bridge::callInt(bridge::kAdsHandler, "NetworkIsPresent", "()I");
}
