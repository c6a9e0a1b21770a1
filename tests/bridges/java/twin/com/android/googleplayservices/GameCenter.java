// A play-services class that lacks every method the bridges look for.
package com.android.googleplayservices;

public final class GameCenter {
    private GameCenter() {}
}
