// Calls the game's native callbacks from Java, as the Java part does, so the
// JVM's checks see how the native side treats the strings it is given.
package org.salonengine.probe;

import com.android.googleplayservices.GameCenter;
import com.veltoapps.AdNetworks.AdsHandler;

public final class CallbackProbe {
    private CallbackProbe() {}

    public static void interstitialReady(int id, String placement) { AdsHandler.interstitialReady(id, placement); }
    public static void interstitialFailedToLoad(int id, String placement) {
        AdsHandler.interstitialFailedToLoad(id, placement);
    }
    public static void bannerLoaded(int id) { AdsHandler.bannerLoaded(id); }
    public static void bannerFailedToLoad(int id) { AdsHandler.bannerFailedToLoad(id); }
    public static void signInStatus(int status) { AdsHandler.signInStatus(status); }
    public static void checkApplicationInstalled(int installed) { AdsHandler.checkApplicationInstalled(installed); }
    public static void rewardUser() { AdsHandler.rewardUser(); }
    public static void showNativeMessageBox(String title, String message) {
        AdsHandler.showNativeMessageBox(title, message);
    }
    public static void cloudDataReceived(int status, String data) { GameCenter.cloudDataReceived(status, data); }

    // A Java part that throws from a bridged method.
    public static boolean failing(String text) {
        throw new IllegalStateException("probe: " + text);
    }

    // Many string callbacks in one native frame of Java: a callback that
    // kept a reference or pinned characters would show in the checks.
    public static void repeatStringCallbacks(int times) {
        for (int i = 0; i < times; i++) {
            AdsHandler.interstitialFailedToLoad(6, "probe_" + i);
            AdsHandler.showNativeMessageBox(null, "m" + i);
            GameCenter.cloudDataReceived(0, "data " + i);
        }
    }
}
