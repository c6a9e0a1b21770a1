// The Java half of the Chartboost bridge on desktop. A cached interstitial
// is reported through the ad handler under the placement its location
// stands for.
package com.veltoapps.AdNetworks;

import org.salonengine.DesktopServices;

public final class ChartboostBridge {
    private ChartboostBridge() {}

    private static void call(String method, Object... args) {
        DesktopServices.call("ChartboostBridge", method, args);
    }

    static String placementOf(String location) {
        if ("cb_rev_loop".equals(location)) return "game_start";
        if ("cb_end_loop".equals(location)) return "game_end";
        return location;
    }

    public static void setAppId(String appId) { call("setAppId", appId); }
    public static void setAppSignature(String signature) { call("setAppSignature", DesktopServices.secret(signature)); }
    public static void startSession() { call("startSession"); }
    public static void cacheInterstitial(String location) {
        call("cacheInterstitial", location);
        AdsHandler.simulateInterstitial("chartboost", AdsHandler.CHARTBOOST, placementOf(location));
    }
    public static void showInterstitial(String location) { call("showInterstitial", location); }
    public static void cacheMoreApps() { call("cacheMoreApps"); }
    public static void showMoreApps() { call("showMoreApps"); }
}
