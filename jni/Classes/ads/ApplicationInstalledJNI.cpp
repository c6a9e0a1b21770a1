// The exported installed-application check of the ad handler.
#include "ads/ApplicationInstalledJNI.h"
#include "bridges/JavaCall.h"

extern "C" bool isApplicationInstalledJNI(const char* packageName) {
    return bridge::callBool(bridge::kAdsHandler, "isApplicationInstalled", "(Ljava/lang/String;)Z", packageName);
}
