// The engine's renderer glue: the game library's renderer-initialisation entry.
package org.salonengine;

public final class EngineRenderer {
    private EngineRenderer() {}

    public static native void nativeInit(int w, int h);
}
