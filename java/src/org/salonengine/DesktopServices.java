// What the phone's platform would do behind the app's Java part, on desktop:
// the settings that drive the simulated ad networks, the call log and record
// file, and the simulated networks' reports, posted to the engine's queue.
package org.salonengine;

import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.Reader;
import java.io.InputStream;
import java.net.NetworkInterface;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.Enumeration;
import java.util.HashSet;
import java.util.Properties;
import java.util.Set;

public final class DesktopServices {
    private DesktopServices() {}

    private static final Properties settings = new Properties();
    private static OutputStream record;
    private static boolean started;

    public static synchronized void start() {
        if (started) return;
        started = true;
        String file = System.getProperty("salon.settings", "");
        if (!file.isEmpty()) {
            try (Reader r = new InputStreamReader(new FileInputStream(file), StandardCharsets.UTF_8)) {
                settings.load(r);
            } catch (IOException e) {
                log("cannot read settings " + file + ": " + e.getMessage());
            }
        }
        String rec = System.getProperty("salon.record", "");
        if (!rec.isEmpty()) {
            try {
                record = new FileOutputStream(rec, false);
            } catch (IOException e) {
                log("cannot write record " + rec + ": " + e.getMessage());
            }
        }
    }

    // -Dsalon.log=false silences the call log (benchmarks); the record file
    // is written all the same.
    private static final boolean logging = !"false".equals(System.getProperty("salon.log"));

    public static void log(String line) {
        if (!logging) return;
        System.err.println("java: " + line);
        System.err.flush();
    }

    // -- recording ---------------------------------------------------------

    public static String quote(String s) {
        if (s == null) return "null";
        StringBuilder b = new StringBuilder(s.length() + 2).append('"');
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            switch (c) {
                case '\\': b.append("\\\\"); break;
                case '"': b.append("\\\""); break;
                case '\n': b.append("\\n"); break;
                case '\r': b.append("\\r"); break;
                case '\t': b.append("\\t"); break;
                default: b.append(c);
            }
        }
        return b.append('"').toString();
    }

    // Keys and signatures never reach a log or the record file in the clear:
    // only their last four characters, enough to tell which one was passed.
    public static final class Secret {
        final String value;
        Secret(String value) { this.value = value; }
        @Override public String toString() {
            if (value == null) return "null";
            int keep = Math.min(4, value.length() / 2);
            return quote("***" + value.substring(value.length() - keep));
        }
    }

    public static Object secret(String value) {
        return new Secret(value);
    }

    public static String format(String cls, String method, Object... args) {
        StringBuilder b = new StringBuilder(cls).append('.').append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(", ");
            Object a = args[i];
            b.append(a instanceof String || a == null ? quote((String) a) : String.valueOf(a));
        }
        return b.append(')').toString();
    }

    private static synchronized void write(String line) {
        if (record == null) return;
        try {
            record.write((line + "\n").getBytes(StandardCharsets.UTF_8));
            record.flush();
        } catch (IOException e) {
            log("record write failed: " + e.getMessage());
        }
    }

    // Every call from the native side comes through here.
    public static void call(String cls, String method, Object... args) {
        if (!logging && record == null) return;
        String line = format(cls, method, args);
        log(line);
        write(line);
    }

    // -- settings ----------------------------------------------------------

    public static String setting(String key, String fallback) {
        String v = settings.getProperty(key);
        return v == null ? fallback : v.trim();
    }

    public static double seconds(String key, double fallback) {
        try {
            double d = Double.parseDouble(setting(key, String.valueOf(fallback)));
            return d >= 0 && !Double.isInfinite(d) ? d : fallback;
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    public static boolean flag(String key, boolean fallback) {
        return Boolean.parseBoolean(setting(key, String.valueOf(fallback)));
    }

    // The settings' packages and, as on a phone, the app itself.
    public static Set<String> installedPackages() {
        Set<String> out = new HashSet<>();
        out.add(AppPackage.NAME);
        for (String p : setting("installed", "").split(",")) {
            if (!p.trim().isEmpty()) out.add(p.trim());
        }
        return out;
    }

    public static int reachability() {
        String v = setting("reachability", "auto");
        if (!v.equals("auto")) {
            try {
                return Integer.parseInt(v);
            } catch (NumberFormatException e) {
                log("reachability: not a number: " + v);
            }
        }
        try {
            Enumeration<NetworkInterface> all = NetworkInterface.getNetworkInterfaces();
            while (all != null && all.hasMoreElements()) {
                NetworkInterface n = all.nextElement();
                if (n.isUp() && !n.isLoopback()) return 2;
            }
        } catch (IOException e) {
            log("reachability: " + e.getMessage());
        }
        return 0;
    }

    // -- reports -----------------------------------------------------------

    // Delivers `deliver` on the main thread once `delay` seconds of game
    // time have passed, through the engine's queue, as a phone's SDK
    // callbacks go; `line` goes to the record file when it is delivered.
    public static void queue(double delay, String line, Runnable deliver) {
        MainThreadQueue.postDelayed(delay, () -> {
            log(line);
            write("report " + line);
            deliver.run();
        });
    }

    // -- links -------------------------------------------------------------

    public static void openLink(String url) {
        log("open link " + url);
        if (url == null || !Boolean.getBoolean("salon.openLinks")) return;
        // Only web links go to the desktop, and as a single argument, so a
        // link can never become a command line.
        if (!(url.startsWith("http://") || url.startsWith("https://") || url.startsWith("market://"))) {
            log("not opened: not a web or store link");
            return;
        }
        try {
            new ProcessBuilder("xdg-open", url).inheritIO().start();
        } catch (IOException e) {
            log("xdg-open failed: " + e.getMessage());
        }
    }

    // -- the photo gallery ---------------------------------------------------

    // The desktop's gallery is a "Pictures" folder under the game's writable
    // folder (-Dsalon.writableDir). Only a PNG file is taken, under its own
    // name (never a path the caller chose), copied whole before it appears.
    static final long MAX_PICTURE_BYTES = 32L * 1024 * 1024;
    private static final byte[] PNG = {(byte) 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    public static synchronized boolean saveToGallery(String path) {
        String writable = System.getProperty("salon.writableDir", "");
        if (writable.isEmpty()) {
            log("gallery: no writable folder known; not saved");
            return false;
        }
        if (path == null || path.isEmpty()) {
            log("gallery: no picture given; not saved");
            return false;
        }
        try {
            Path source = Paths.get(path);
            if (!Files.isRegularFile(source, LinkOption.NOFOLLOW_LINKS) || Files.size(source) > MAX_PICTURE_BYTES) {
                log("gallery: not a picture file: " + path + "; not saved");
                return false;
            }
            byte[] head = new byte[PNG.length];
            try (InputStream in = Files.newInputStream(source)) {
                if (in.readNBytes(head, 0, head.length) != head.length || !java.util.Arrays.equals(head, PNG)) {
                    log("gallery: not a PNG picture: " + path + "; not saved");
                    return false;
                }
            }
            Path folder = Paths.get(writable, "Pictures");
            Files.createDirectories(folder);
            Path target = folder.resolve(source.getFileName().toString());
            Path part = Files.createTempFile(folder, ".saving-", ".part");
            try {
                Files.copy(source, part, StandardCopyOption.REPLACE_EXISTING);
                Files.move(part, target, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            } finally {
                Files.deleteIfExists(part);
            }
            log("gallery: saved " + target);
            return true;
        } catch (IOException | RuntimeException e) {
            log("gallery: cannot save " + path + ": " + e.getMessage());
            return false;
        }
    }
}
