// The app's ad handler on desktop: every static method the native bridges
// call, with the ad networks simulated from the desktop settings, and the
// native callbacks through which the reports go back to the game.
package com.veltoapps.AdNetworks;

import java.time.Instant;
import org.salonengine.DesktopServices;

public final class AdsHandler {
    private AdsHandler() {}

    // -- native callbacks (delivered on the game's main thread) ------------
    public static native void interstitialReady(int networkId, String placement);
    public static native void interstitialFailedToLoad(int networkId, String placement);
    public static native void bannerLoaded(int networkId);
    public static native void bannerFailedToLoad(int networkId);
    public static native void signInStatus(int status);
    public static native void checkApplicationInstalled(int installed);
    public static native void rewardUser();
    public static native void showNativeMessageBox(String title, String message);

    // Network ids as the game's ad service numbers them.
    static final int LEADBOLT = 2, PLAYHAVEN = 3, INMOBI = 4, HEYZAP = 5, CHARTBOOST = 6, ADCOLONY = 7,
            ADMOB = 8, VUNGLE = 9, STARTAPP = 14, APPNEXT = 15;

    private static void call(String method, Object... args) {
        DesktopServices.call("AdsHandler", method, args);
    }

    private static String line(String method, Object... args) {
        return DesktopServices.format("AdsHandler", method, args);
    }

    // Answers an interstitial request after the network's configured delay:
    // "load" (default) reports ready, "fail" a failure, "none" nothing.
    static void simulateInterstitial(String network, int id, String placement) {
        String outcome = DesktopServices.setting(network + ".interstitial", "load");
        double delay = DesktopServices.seconds(network + ".interstitial.delay", 1.0);
        if (outcome.equals("load")) {
            DesktopServices.queue(delay, line("interstitialReady", id, placement), () -> interstitialReady(id, placement));
        } else if (outcome.equals("fail")) {
            DesktopServices.queue(delay, line("interstitialFailedToLoad", id, placement),
                    () -> interstitialFailedToLoad(id, placement));
        }
    }

    static void simulateBanner(String network, int id) {
        String outcome = DesktopServices.setting(network + ".banner", "load");
        double delay = DesktopServices.seconds(network + ".banner.delay", 1.0);
        if (outcome.equals("load")) {
            DesktopServices.queue(delay, line("bannerLoaded", id), () -> bannerLoaded(id));
        } else if (outcome.equals("fail")) {
            DesktopServices.queue(delay, line("bannerFailedToLoad", id), () -> bannerFailedToLoad(id));
        }
    }

    // Requests that carry no placement are answered for the placements the
    // settings list, in turn: the ad service asks for "game_start" first and
    // then "game_end" at launch.
    private static final java.util.Map<String, Integer> requests = new java.util.HashMap<>();

    static synchronized String placementOf(String network) {
        String[] list = DesktopServices.setting(network + ".placement", "game_start, game_end").split(",");
        int n = requests.merge(network, 1, Integer::sum) - 1;
        return list[n % list.length].trim();
    }

    static void simulateReward() {
        DesktopServices.queue(DesktopServices.seconds("reward.delay", 1.0), line("rewardUser"), AdsHandler::rewardUser);
    }

    // -- AdMob ---------------------------------------------------------------
    public static void adMobInitializeInterstaial(String unitId) {
        call("adMobInitializeInterstaial", unitId);
        simulateInterstitial("admob", ADMOB, placementOf("admob"));
    }
    public static void adMobPresentInterstaial() { call("adMobPresentInterstaial"); }
    public static void adMobInitializeBanner(String unitId) {
        call("adMobInitializeBanner", unitId);
        simulateBanner("admob", ADMOB);
    }
    public static void adMobHideBanner() { call("adMobHideBanner"); }

    // -- Heyzap --------------------------------------------------------------
    public static void initHZInterstitial(String tag, int number) {
        call("initHZInterstitial", tag, number);
        simulateInterstitial("heyzap", HEYZAP, placementOf("heyzap"));
    }
    public static void showHZInterstitial(String tag) { call("showHZInterstitial", tag); }
    public static void initHZIncentivizedAd() { call("initHZIncentivizedAd"); }
    public static void showHZIncentivizedAd() {
        call("showHZIncentivizedAd");
        simulateReward();
    }

    // -- InMobi --------------------------------------------------------------
    public static void IM_InitInterstitial(String appId, long slotId) {
        call("IM_InitInterstitial", appId, slotId);
        simulateInterstitial("inmobi", INMOBI, placementOf("inmobi"));
    }
    public static void IM_ShowInterstitial() { call("IM_ShowInterstitial"); }
    public static void IM_RefreshInterstitial() { call("IM_RefreshInterstitial"); }
    public static void IM_InitBanner(String appId, long slotId) {
        call("IM_InitBanner", appId, slotId);
        simulateBanner("inmobi", INMOBI);
    }

    // -- Leadbolt ------------------------------------------------------------
    public static void startLeadBoltServices(String sectionId) {
        call("startLeadBoltServices", sectionId);
        simulateBanner("leadbolt", LEADBOLT);
    }
    public static void hideLeadBoltBannerAd() { call("hideLeadBoltBannerAd"); }
    public static void startLeadBoltPushServices(String sectionId) { call("startLeadBoltPushServices", sectionId); }
    public static void pauseLeadBoltPushServices(String sectionId) { call("pauseLeadBoltPushServices", sectionId); }
    public static void resumeLeadBoltPushServices(String sectionId) { call("resumeLeadBoltPushServices", sectionId); }
    public static void startLeadBoltAppWallServices(String sectionId) { call("startLeadBoltAppWallServices", sectionId); }

    // -- Flurry (no network id of its own: nothing is reported) ---------------
    public static void flurryStartSession(String apiKey) { call("flurryStartSession", apiKey); }
    public static void flurryLogEvent(String name) { call("flurryLogEvent", name); }
    public static void flurryAdsInitializeAds() { call("flurryAdsInitializeAds"); }
    public static void flurryAdsFetchAdsForSpace(String space) { call("flurryAdsFetchAdsForSpace", space); }
    public static void flurryAdsDisplayAdsForSpace(String space) { call("flurryAdsDisplayAdsForSpace", space); }
    public static void flurryAdsForSpaceJNI(String space) { call("flurryAdsForSpaceJNI", space); }

    // -- PlayHaven -----------------------------------------------------------
    public static void initializePHInterstial(String placement) {
        call("initializePHInterstial", placement);
        simulateInterstitial("playhaven", PLAYHAVEN, placementOf("playhaven"));
    }
    public static void showPMInterstial(String placement) { call("showPMInterstial", placement); }

    // -- AdColony ------------------------------------------------------------
    public static void adcolonyInitialize(String appId) {
        call("adcolonyInitialize", appId);
        simulateInterstitial("adcolony", ADCOLONY, placementOf("adcolony"));
    }
    public static void adcolonyPlayVideo(String zone) { call("adcolonyPlayVideo", zone); }

    // -- Vungle --------------------------------------------------------------
    public static void initializeVungle(String appId) {
        call("initializeVungle", appId);
        simulateInterstitial("vungle", VUNGLE, placementOf("vungle"));
    }
    public static void stopVungleAd() { call("stopVungleAd"); }
    public static void playVungleAd() { call("playVungleAd"); }
    public static void playIncentivizedVungleAd() {
        call("playIncentivizedVungleAd");
        simulateReward();
    }

    // -- AppNext, MobileCore, StartApp, Airpush --------------------------------
    public static void initAppNextInterstitial() {
        call("initAppNextInterstitial");
        simulateInterstitial("appnext", APPNEXT, placementOf("appnext"));
    }
    public static void showAppNextInterstitial() { call("showAppNextInterstitial"); }
    public static void showMobileCoreStickeez() { call("showMobileCoreStickeez"); }
    public static void showMobileCoreInterstitial() { call("showMobileCoreInterstitial"); }
    public static void initStartAppInterstitial() {
        call("initStartAppInterstitial");
        simulateInterstitial("startapp", STARTAPP, placementOf("startapp"));
    }
    public static void showStartAppInterstitial() { call("showStartAppInterstitial"); }
    public static void startAirPushSmartAds() { call("startAirPushSmartAds"); }
    public static void startAirPushAllAds() { call("startAirPushAllAds"); }

    // -- device ----------------------------------------------------------------
    public static boolean isApplicationInstalled(String packageName) {
        call("isApplicationInstalled", packageName);
        return packageName != null && DesktopServices.installedPackages().contains(packageName);
    }

    public static int NetworkIsPresent() {
        call("NetworkIsPresent");
        return DesktopServices.reachability();
    }

    // -- analytics -------------------------------------------------------------
    public static void GAStartServices(String trackingId) { call("GAStartServices", trackingId); }
    public static void GASendScreenMeasure(String screenName) { call("GASendScreenMeasure", screenName); }
    public static void GASendEvent(String category, String action, String label) {
        call("GASendEvent", category, action, label);
    }

    // -- rating, gallery, sharing, notifications --------------------------------
    public static void rateApp(String text) { call("rateApp", text); }
    public static void autoRateApp(String text) { call("autoRateApp", text); }
    public static void saveScreenshotToGallery(String path) {
        call("saveScreenshotToGallery", path);
        DesktopServices.saveToGallery(path);
    }
    public static void viralShare(String first, String second, String third) {
        call("viralShare", first, second, third);
    }
    public static void viralNewsletter() { call("viralNewsletter"); }
    public static void postFBStory(String text) { call("postFBStory", text); }

    public static void NN_setupLocalNotifications(String title, String message, int delaySeconds) {
        call("NN_setupLocalNotifications", title, message, delaySeconds);
        DesktopServices.log("notification " + DesktopServices.quote(title) + " " + DesktopServices.quote(message)
                + " would fire at " + Instant.now().plusSeconds(delaySeconds));
    }
}
