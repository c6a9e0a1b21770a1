// Asks the ad handler of the Java part whether the network is reachable.
#include "bridges/VeltoReachabilityX.h"
#include "bridges/JavaCall.h"

int VeltoReachabilityX::ReturnNetworkStatus() {
    return bridge::callInt(bridge::kAdsHandler, "NetworkIsPresent", "()I");
}
