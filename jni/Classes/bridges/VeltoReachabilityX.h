// Whether the network is reachable, as the app's Java part sees it.
#pragma once

class VeltoReachabilityX {
public:
    // The Java answer as is (2 means reachable); 0 when Java lacks the method.
    static int ReturnNetworkStatus();
};
