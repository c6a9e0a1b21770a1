// Reports from the ad handler of the app's Java part. The Java part calls
// these on the game's main thread; each turns its strings into native text
// for the duration of the call and forwards to the ad service. A report that
// arrives on another thread (an SDK's own) is reported loudly and handed to
// the main thread, so that it is neither lost nor raced.
#include <jni.h>
#include <string>
#include "ads/VeltoAdServiceX.h"
#include "eng/Java.h"
#include "eng/Thread.h"

namespace {
VeltoAdServiceX* service() { return VeltoAdServiceX::sharedVeltoAdServiceX(); }

// The service takes C texts. A placement with a NUL inside would reach it cut
// short and could match a real placement, so it is refused whole.
bool isWholePlacement(const std::string& text, int networkId, const char* report) {
    if (text.find('\0') == std::string::npos) return true;
    std::string shown;
    for (char c : text) shown += c ? std::string(1, c) : std::string("\\0");
    eng::log("Velto Ad Services | %s report from network %d for an unknown placement \"%s\"; ignored", report,
             networkId, shown.c_str());
    return false;
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_interstitialReady(JNIEnv* env, jclass, jint networkId,
                                                                                  jstring placement) {
    std::string text = eng::Java::toString(env, placement);
    ENG_RUN_ON_MAIN_THREAD("interstitialReady", [networkId, text] {
        if (isWholePlacement(text, networkId, "Ready")) service()->NAS_InterstitialReady(networkId, text.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_interstitialFailedToLoad(JNIEnv* env, jclass,
                                                                                         jint networkId,
                                                                                         jstring placement) {
    std::string text = eng::Java::toString(env, placement);
    ENG_RUN_ON_MAIN_THREAD("interstitialFailedToLoad", [networkId, text] {
        if (isWholePlacement(text, networkId, "Failed to Load"))
            service()->NAS_InterstitialFailedToLoad(networkId, text.c_str());
    });
}

JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_bannerLoaded(JNIEnv*, jclass, jint networkId) {
    ENG_RUN_ON_MAIN_THREAD("bannerLoaded", [networkId] { service()->NAS_BannerLoaded(networkId); });
}

JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_bannerFailedToLoad(JNIEnv*, jclass, jint networkId) {
    ENG_RUN_ON_MAIN_THREAD("bannerFailedToLoad", [networkId] { service()->NAS_BannerFailedToLoad(networkId); });
}

JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_signInStatus(JNIEnv*, jclass, jint status) {
    ENG_RUN_ON_MAIN_THREAD("signInStatus", [status] { service()->NAS_signInStatus(status); });
}

JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_checkApplicationInstalled(JNIEnv*, jclass,
                                                                                          jint installed) {
    ENG_RUN_ON_MAIN_THREAD("checkApplicationInstalled",
                           [installed] { service()->NAS_checkApplicationInstalled(installed); });
}

JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_rewardUser(JNIEnv*, jclass) {
    ENG_RUN_ON_MAIN_THREAD("rewardUser", [] { service()->NAS_RewardUser(); });
}

// A missing title or message reaches the service as null, which then shows
// nothing.
JNIEXPORT void JNICALL Java_com_veltoapps_AdNetworks_AdsHandler_showNativeMessageBox(JNIEnv* env, jclass, jstring title,
                                                                                     jstring message) {
    std::string t = eng::Java::toString(env, title), m = eng::Java::toString(env, message);
    const bool hasTitle = title != nullptr, hasMessage = message != nullptr;
    ENG_RUN_ON_MAIN_THREAD("showNativeMessageBox", [t, m, hasTitle, hasMessage] {
        service()->NAS_showNativeMessageBox(hasTitle ? t.c_str() : nullptr, hasMessage ? m.c_str() : nullptr);
    });
}

}  // extern "C"
