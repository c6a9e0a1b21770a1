// The engine's activity on a phone: SDL's activity, which loads the
// libraries, owns the window, the touches, the lifecycle and the frame
// thread, and calls SDL_main in the game library (the last library listed).
// Ours adds the libraries' order and the static open-link method the game
// calls through JNI. The app's own activity (the game setting
// APP_ACTIVITY_CLASS) extends this one.
package org.salonengine;

import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;

import org.libsdl.app.SDLActivity;

public class EngineActivity extends SDLActivity {
    private static volatile EngineActivity current;

    // Dependencies first: each must be loaded before the library that needs it.
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "salon"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
    }

    // The game's singletons live as long as the process and its launch runs
    // once per process, so a game that has finished ends its process: the
    // next start is a fresh one, not an ended game's.
    @Override
    protected void onDestroy() {
        if (current == this) current = null;
        boolean finishing = isFinishing();
        super.onDestroy();
        if (finishing) System.exit(0);
    }

    // Called by the game on its main thread; the link opens on the UI
    // thread. Only web and store links are opened.
    public static void openURL(final String url) {
        final EngineActivity activity = current;
        if (activity == null || url == null) return;
        if (!(url.startsWith("http://") || url.startsWith("https://") || url.startsWith("market://"))) {
            Log.w("salon", "not opened: not a web or store link: " + url);
            return;
        }
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
            } catch (ActivityNotFoundException e) {
                Log.w("salon", "no app opens " + url);
            }
        });
    }
}
