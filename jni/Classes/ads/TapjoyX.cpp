// The exported bridge functions of TapjoyX and the members that forward to them.
#include "ads/TapjoyX.h"
#include "bridges/JavaCall.h"
#include "GameConfig.h"

extern "C" {

void requestTapjoyConnectJNI(const char* appId, const char* secretKey) {
    bridge::callVoid(config::APP_ACTIVITY_CLASS, "requestTapjoy", "(Ljava/lang/String;Ljava/lang/String;)V", appId,
                     secretKey);
}

}  // extern "C"

void TapjoyX::requestTapjoyConnect(const char* appId, const char* secretKey) {
    requestTapjoyConnectJNI(appId, secretKey);
}
