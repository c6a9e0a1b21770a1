// Native half of the Chartboost bridge: one shared instance whose operations
// call the static methods of the bridge's Java half. Fire and forget; the
// bridge's own callbacks are not used (readiness reaches the ad service
// through the ad handler's interstitialReady report).
#pragma once
#include "eng/Engine.h"

class ChartboostX : public eng::Object {
public:
    static ChartboostX* sharedChartboostX();

    void setAppId(const char* appId);
    void setAppSignature(const char* signature);
    void startSession();
    void cacheInterstitial(const char* location);
    void showInterstitial(const char* location);
    void cacheMoreApps();
    void showMoreApps();

    static constexpr const char* kJavaClass = "com/veltoapps/AdNetworks/ChartboostBridge";

private:
    ChartboostX() = default;
    static ChartboostX* s_sharedChartboostX;
};
