// The engine's Java activity on desktop: the first class the host starts.
// It loads the game library (so JNI_OnLoad runs as on a phone) and opens links.
package org.salonengine;

public final class EngineActivity {
    private EngineActivity() {}

    // Called once by the host after the VM is up.
    public static void boot(String libraryPath) {
        DesktopServices.start();
        System.load(libraryPath);
    }

    public static void openURL(String url) {
        DesktopServices.call("EngineActivity", "openURL", url);
        DesktopServices.openLink(url);
    }
}
