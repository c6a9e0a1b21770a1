#!/usr/bin/env python3
"""Plays washing_playthrough.script (main menu to styling) with the desktop
host headless, against the recording Java part, and checks that the screens
and analytics events a real player produces arrive in order. Usage: run_playthrough.py HOST [OUTDIR]
The screenshots stay in OUTDIR (default: a temporary folder)."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

EXPECTED = [
    'AdsHandler.GAStartServices(',
    'AdsHandler.GASendScreenMeasure("Home Screen")',
    'AdsHandler.GASendEvent("UI Navigation", "Button Clicked", "Play Clicks")',
    'AdsHandler.GASendScreenMeasure("Character Selection")',
    'AdsHandler.GASendEvent("Character Selection", "Select Princess", "Princess 1")',
    'AdsHandler.GASendScreenMeasure("Hair Wash Screen")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Shampoo Clicks")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Conditioner Clicks")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Hair Wash Next Button Clicks")',
    'AdsHandler.GASendScreenMeasure("Hair Dry Screen")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Towel Clicks")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Hair Drying Clicks")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Hair Dry Next Button Clicks")',
    'AdsHandler.GASendScreenMeasure("Combing Screen")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Comb Clicks")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Combing Clicks")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Combing Next Button Clicks")',
    'AdsHandler.GASendScreenMeasure("Cutting Screen")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Scissors Clicks")',
    'AdsHandler.GASendEvent("Gameplay", "Button Clicked", "Scissors Next Button Clicked")',
    'AdsHandler.GASendScreenMeasure("Hairstyling Screen")',
]
SHOTS = ['01-main-menu', '02-character-selection', '03-first-rinse', '04-shampoo-bottle',
         '05-shampoo-foam', '06-rubbing', '07-second-rinse', '08-conditioner-bottle',
         '09-conditioner', '10-washing-done', '11-drying', '12-towel', '13-dryer', '14-dryer-left-side',
         '15-dryer-right-side', '16-dryer-above', '17-dryer-below', '18-drying-done', '19-combing',
         '20-combing-half', '21-combing-done', '22-cutting', '23-cut-left', '24-cut-once', '25-cut-twice',
         '26-cut-shortest', '27-styling']


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    # The host runs in OUTDIR, so a relative path would be looked up from there.
    host = sys.argv[1]
    if os.sep in host:
        host = os.path.abspath(host)
    elif shutil.which(host):
        host = shutil.which(host)
    if not os.path.isfile(host):
        print('no host program at %s' % sys.argv[1])
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix='salon-e2e-'))
    os.makedirs(out, exist_ok=True)
    record = os.path.join(out, 'java-calls.txt')
    if os.path.exists(record):
        os.remove(record)
    # A fixed seed: the same drops, bubbles and particles in every run.
    cmd = [host, '--headless', '--size', '768x1024', '--seed', '14', '--writable-dir', os.path.join(out, 'save'),
           '--java-record', record, '--script', os.path.join(here, 'washing_playthrough.script')]
    run = subprocess.run(cmd, cwd=out, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
    failures = []
    if run.returncode != 0:
        failures.append('host exit code %d' % run.returncode)
    calls = open(record).read().splitlines() if os.path.exists(record) else []
    analytics = [c for c in calls if re.match(r'AdsHandler\.GA', c)]
    i = 0
    for c in analytics:
        if i < len(EXPECTED) and c.startswith(EXPECTED[i]):
            i += 1
    if i < len(EXPECTED):
        failures.append('analytics out of order or missing from: %s' % EXPECTED[i])
    for s in SHOTS:
        if not os.path.isfile(os.path.join(out, s + '.png')):
            failures.append('no screenshot ' + s)
    if failures:
        print('\n'.join(failures))
        print('--- analytics received:\n' + '\n'.join(analytics))
        print('--- host output (last 60 lines):\n' + '\n'.join(run.stdout.splitlines()[-60:]))
        return 1
    print('playthrough ok: %d analytics calls in order, %d screenshots in %s' % (len(EXPECTED), len(SHOTS), out))
    return 0


if __name__ == '__main__':
    sys.exit(main())
