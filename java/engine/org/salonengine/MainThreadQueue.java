// The engine's hand-over of the Java part's reports to the game's main
// thread. Ad SDKs and play services answer on their own threads (on a phone
// mostly the UI thread); the native callbacks may only run where the game's
// frames run, so every report is posted here and the engine drains the queue
// at the start of each frame, on that thread. Delays count game time (the
// dt of the frames drained), so that a headless run replays exactly.
package org.salonengine;

import java.util.ArrayList;
import java.util.List;

public final class MainThreadQueue {
    private MainThreadQueue() {}

    private static final class Entry {
        final double due;
        final long order;
        final Runnable run;
        Entry(double due, long order, Runnable run) {
            this.due = due;
            this.order = order;
            this.run = run;
        }
    }

    private static final List<Entry> queue = new ArrayList<>();
    private static double gameTime;
    private static long nextOrder;

    // Runs `r` on the main thread at the start of the next frame; callable
    // from any thread.
    public static void post(Runnable r) {
        postDelayed(0, r);
    }

    // The same once `seconds` of game time have passed.
    public static synchronized void postDelayed(double seconds, Runnable r) {
        if (r == null) return;
        double delay = seconds > 0 && !Double.isInfinite(seconds) ? seconds : 0;
        queue.add(new Entry(gameTime + delay, nextOrder++, r));
    }

    public static synchronized int pending() {
        return queue.size();
    }

    // Called by the engine on the main thread at the start of every frame
    // with the frame's dt. Entries run in due order, then in posting order;
    // one that throws does not keep the rest from running.
    public static void drain(float dt) {
        List<Entry> due = new ArrayList<>();
        synchronized (MainThreadQueue.class) {
            gameTime += dt;
            for (int i = 0; i < queue.size(); ) {
                // A whole number of 1/60 s frames lands on its due time despite
                // float rounding.
                if (queue.get(i).due <= gameTime + 1e-6) {
                    due.add(queue.remove(i));
                } else {
                    i++;
                }
            }
        }
        due.sort((a, b) -> a.due != b.due ? Double.compare(a.due, b.due) : Long.compare(a.order, b.order));
        for (Entry e : due) {
            try {
                e.run.run();
            } catch (RuntimeException | LinkageError ex) {
                System.err.println("java: report failed: " + ex);
            }
        }
    }
}
