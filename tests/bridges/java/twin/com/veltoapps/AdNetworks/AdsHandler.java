// A Java part that lacks every method the bridges look for.
package com.veltoapps.AdNetworks;

public final class AdsHandler {
    private AdsHandler() {}
}
