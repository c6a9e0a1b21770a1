// Play games services on desktop: sign-in state, e-mail address and token
// come from the desktop settings; the rest is logged.
package com.android.googleplayservices;

import com.veltoapps.AdNetworks.AdsHandler;
import org.salonengine.DesktopServices;

public final class GameCenter {
    private GameCenter() {}

    public static native void cloudDataReceived(int statusCode, String data);

    private static void call(String method, Object... args) {
        DesktopServices.call("GameCenter", method, args);
    }

    private static boolean signedIn() {
        return DesktopServices.flag("signedIn", false);
    }

    // Sign-in attempts are answered through the ad handler's signInStatus:
    // 0 connected, 1 failed.
    private static void reportSignIn() {
        int status = signedIn() ? 0 : 1;
        DesktopServices.queue(DesktopServices.seconds("signIn.delay", 1.0),
                DesktopServices.format("AdsHandler", "signInStatus", status), () -> AdsHandler.signInStatus(status));
    }

    public static void login() {
        call("login");
        reportSignIn();
    }
    public static void signIn() {
        call("signIn");
        reportSignIn();
    }
    public static void signOut() { call("signOut"); }
    public static boolean isSignedIn() {
        call("isSignedIn");
        return signedIn();
    }
    // null when the settings have none, as the services answer for a
    // player without an account.
    public static String getUserEmailAddress() {
        call("getUserEmailAddress");
        return DesktopServices.setting("email", null);
    }
    public static String getUserGPAuthToken() {
        call("getUserGPAuthToken");
        return DesktopServices.setting("token", null);
    }
    public static boolean showAchievements() {
        call("showAchievements");
        return signedIn();
    }
    public static void postAchievement(String achievementId, int value) { call("postAchievement", achievementId, value); }
    public static void clearAllAchievements() { call("clearAllAchievements"); }
    public static boolean showScores() {
        call("showScores");
        return signedIn();
    }
    public static void postScore(String leaderboardId, int score) { call("postScore", leaderboardId, score); }
    public static void clearAllScores() { call("clearAllScores"); }
    public static boolean isApplicationInstalled(String packageName) {
        call("isApplicationInstalled", packageName);
        return packageName != null && DesktopServices.installedPackages().contains(packageName);
    }
}
