#!/usr/bin/env python3
"""Writes the configuration documents the server-client tests serve
(tests/server/docs/) and the desktop document of tools/config_docs/. "{server}"
in a document is the serving server's own address."""
import itertools
import json
import os
import re

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, "..", "..")
keys = itertools.count(1)


def e(n, p, t="Interstitial"):
    return {"adNetworkName": n, "adTypeTag": t, "priority": p}


def g(name, prio, code, pkg, icon=None):
    return {"priority": prio, "gameImpl": {
        "gameImplementationName": name,
        "icon": icon or "{server}/icon/Icon-%s.png" % code,
        "link": "https://play.google.com/store/apps/details?id=com.veltoapps.%s" % pkg,
        "gameImplementationKey": "1a2b3c4d-0000-4000-8000-%012d" % next(keys),
        "packageName": "com.veltoapps.%s" % pkg}}


def dump(name, obj):
    with open(os.path.join(here, "docs", name + ".json"), "w") as f:
        f.write(json.dumps(obj, indent=1) + "\n")


good_ads = [{"adPlacementTag": "at_launch", "adPriorities": [e("CHARTBOOST", 2), e("ADMOB", 1), e("ADMOB", 1, "Banner")]},
            {"adPlacementTag": "at_mid", "adPriorities": [e("HEYZAP", -4)]},
            {"adPlacementTag": "at_end", "adPriorities": []}]
good_games = [g("Cupcake Bakery", 3, "CB", "cupcakebakery"), g("Pet Doctor", 1, "PD", "petdoctor"),
              g("Nail Studio", 2, "NS", "nailstudio"), g("Fairy Garden", 1, "FG", "fairygarden")]
os.makedirs(os.path.join(here, "docs"), exist_ok=True)
dump("good", {"crossPromoMode": True, "adPlacementPriorities": good_ads, "crossPromo": {"crossPromoDetails": good_games}})
dump("cached", {"crossPromoMode": False,
                "adPlacementPriorities": [{"adPlacementTag": "at_launch", "adPriorities": [e("HEYZAP", 1)]},
                                          {"adPlacementTag": "at_end", "adPriorities": [e("ADMOB", 1)]}],
                "crossPromo": {"crossPromoDetails": [g("Mermaid Party", 1, "MP", "mermaidparty"),
                                                     g("Space Puppies", 2, "SP", "spacepuppies")]}})
dump("bad-promo", {"adPlacementPriorities": good_ads, "crossPromo": {"crossPromoDetails": "none today"}})
dump("no-sections", {"crossPromoMode": True})
dump("empty-details", {"adPlacementPriorities": good_ads, "crossPromo": {"crossPromoDetails": []}})
dump("third-number", {"adPlacementPriorities": [
    {"adPlacementTag": "at_launch", "adPriorities": [e("ADMOB", 1)]},
    {"adPlacementTag": "at_mid", "adPriorities": [e("CHARTBOOST", 1)]}, 5,
    {"adPlacementTag": "at_end", "adPriorities": [e("VUNGLE", 1)]}], "crossPromo": {"crossPromoDetails": good_games}})
dump("mode-string", {"crossPromoMode": "true", "adPlacementPriorities": good_ads,
                     "crossPromo": {"crossPromoDetails": good_games}})
dump("root-array", [{"adPlacementPriorities": []}])
dump("missing-texts", {"adPlacementPriorities": [
    {"adPlacementTag": "at_launch", "adPriorities": [e("ADMOB", 1), {"adNetworkName": "CHARTBOOST", "priority": 2},
                                                     {"adNetworkName": 7, "adTypeTag": "Banner"}, e("HEYZAP", 3)]},
    {"adPriorities": [e("INMOBI", 1)]}],
    "crossPromo": {"crossPromoDetails": [
        g("Pet Doctor", 2, "PD", "petdoctor"),
        {"priority": 1, "gameImpl": {"gameImplementationName": "No Link", "icon": "{server}/icon/Icon-NS.png",
                                     "gameImplementationKey": "k", "packageName": "p"}},
        {"priority": 1, "gameImpl": {"gameImplementationName": "Icon Number", "icon": 12, "link": "l",
                                     "gameImplementationKey": "k", "packageName": "p"}},
        g("Nail Studio", "high", "NS", "nailstudio")]}})
dump("all-skipped", {"adPlacementPriorities": good_ads, "crossPromo": {"crossPromoDetails": [
    {"priority": 1, "gameImpl": {"gameImplementationName": "No Link", "icon": "x", "gameImplementationKey": "k",
                                 "packageName": "p"}}]}})
long_name = "Princess " * 40
dump("hostile-names", {"adPlacementPriorities": good_ads, "crossPromo": {"crossPromoDetails": [
    g("../../settings.db", 1, "PD", "a"), g("a/b", 2, "NS", "b"), g("..", 3, "CB", "c"),
    g("Nail\u0001Studio", 4, "FG", "d"), g(long_name, 5, "MP", "e"), g(long_name + "!", 6, "SP", "f"),
    g("Fake Icon", 7, "", "g", "{server}/icon-fault/notimage/x.png"),
    g("File Icon", 8, "", "h", "file:///etc/passwd"),
    g("Big Icon", 9, "", "i", "{server}/icon-fault/big/x.png")]}})
with open(os.path.join(here, "docs", "malformed.json"), "w") as f:
    f.write('{"adPlacementPriorities": [ {"adPlacementTag": "at_launch", "adPriorities": [\n')
with open(os.path.join(here, "docs", "good.json"), "rb") as f:
    good = f.read().rstrip(b"\n")
# A whole document, a NUL, and a second one: nothing may stop reading at the NUL.
with open(os.path.join(here, "docs", "nul-inside.json"), "wb") as f:
    f.write(good + b"\x00{\"crossPromoMode\": false}\n")

# The desktop document: the default document with its icons served locally.
with open(os.path.join(root, "assets", "SampleJson.txt")) as f:
    sample = json.load(f)
for d in sample["crossPromo"]["crossPromoDetails"]:
    code = re.search(r"/([a-z]+)-512\.png$", d["gameImpl"]["icon"]).group(1).upper()
    d["gameImpl"]["icon"] = "{server}/icon/Icon-%s.png" % code
os.makedirs(os.path.join(root, "tools", "config_docs"), exist_ok=True)
with open(os.path.join(root, "tools", "config_docs", "game.json"), "w") as f:
    f.write(json.dumps(sample, indent=2) + "\n")

# Icons a hostile server may name: a picture too large to decode, addresses
# without a web scheme; and a list longer than the client keeps.
dump("icon-limits", {"adPlacementPriorities": good_ads, "crossPromo": {"crossPromoDetails": [
    g("Pet Doctor", 1, "PD", "petdoctor"),
    g("Huge Icon", 2, "", "j", "{server}/icon-fault/huge/x.png"),
    g("No Scheme", 3, "", "k", "icons/small_0.png"),
    g("Ftp Icon", 4, "", "l", "ftp://127.0.0.1/x.png"),
    g("Fairy Garden", 5, "FG", "fairygarden")]}})
dump("many-games", {"adPlacementPriorities": good_ads, "crossPromo": {"crossPromoDetails": [
    g("Game %02d" % k, k, "PD", "game%02d" % k) for k in range(1, 61)]}})
