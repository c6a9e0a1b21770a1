#!/usr/bin/env python3
"""Plays whole_visit.script with the desktop host headless against the
recording Java part: a first launch to start the save, then a launch a day
later that plays two whole visits. Checks, from what the Java part recorded,
the screens and events in order, one "game_end" interstitial per end-scene
visit, the "game_start" one only on the second character selection (the
script itself checks its 1.5 s), and the rating request after feedback.
Usage: run_whole_visit.py HOST [OUTDIR]. The screenshots stay in OUTDIR
(default: a temporary folder): one per scene, the set a store page uses."""
import os
import shutil
import subprocess
import sys
import tempfile


def ev(category, action, label):
    return 'AdsHandler.GASendEvent("%s", "%s", "%s")' % (category, action, label)


def screen(name):
    return 'AdsHandler.GASendScreenMeasure("%s")' % name


SALON = [
    screen('Hair Wash Screen'), ev('Gameplay', 'Button Clicked', 'Hair Wash Next Button Clicks'),
    screen('Hair Dry Screen'), ev('Gameplay', 'Button Clicked', 'Hair Dry Next Button Clicks'),
    screen('Combing Screen'), ev('Gameplay', 'Button Clicked', 'Combing Next Button Clicks'),
    screen('Cutting Screen'),
    screen('Hairstyling Screen'),
]


def visit(style, color, crown, necklace, bonus):
    steps = list(SALON)
    steps += [ev('Gameplay', 'Button Clicked', 'HairStyle Button Clicked')]
    if bonus:
        steps += [ev('Daily Bonus', 'Used', bonus)]
    steps += [ev('Gameplay', 'HairStyle %d Button' % style, 'HairStyle %d Clicks' % style),
              ev('Gameplay', 'Button Clicked', 'HairColor Button Clicked'),
              ev('Gameplay', 'HairColor %d Button' % color, 'HairColor %d Clicks' % color),
              ev('Gameplay', 'Button Clicked', 'HairStyle Next Clicked'),
              screen('Jewellery Screen'),
              ev('Gameplay', 'Button', 'Tiara Button Clicks'), ev('Gameplay', 'Button', 'Tiara %d Clicks' % crown),
              ev('Gameplay', 'Button', 'Neclace Button Clicks'),
              ev('Gameplay', 'Button', 'Neclace %d Clicks' % necklace),
              ev('Gameplay', 'Button', 'Jewellery Next Button Clicks'),
              screen('End Screen')]
    return steps


EXPECTED = (
    [screen('Home Screen'), ev('Daily Bonus', 'Unlocked', 'Hair'),
     ev('UI Navigation', 'Button Clicked', 'Play Clicks'), screen('Character Selection'),
     ev('Character Selection', 'Select Princess', 'Princess 1')]
    + visit(4, 2, 8, 3, 'GridItems/Hair/4/image.png')
    + [ev('Gameplay', 'Camera Button', 'Camera Clicks'), ev('Gameplay', 'Camera Button', 'Camera Clicks'),
       ev('Gameplay', 'Next Character Button', 'Next Character Clicks'), screen('Character Selection'),
       ev('Character Selection', 'Select Princess', 'Princess 2')]
    + visit(8, 7, 2, 9, None)
    + [ev('Gameplay', 'Camera Button', 'Camera Clicks'), ev('Gameplay', 'Feedback Button', 'Feedback Clicks'),
       'AdsHandler.rateApp("")', screen('Home Screen')])

SHOTS = ['01-main-menu-bonus', '02-character-selection', '2-character-selection', '3-main-menu']
SHOTS += ['%d-%s' % (v, s) for v in (1, 2) for s in ('washing', 'drying', 'combing', 'cutting', 'styling',
                                                     'decoration', 'end-framed')]
SHOTS += ['1-styling-styles', '1-decoration-crowns', '1-end-flash', '1-end-photo']


def segments(calls, starts):
    """Calls grouped by the screen that was showing when they were made."""
    out, current = [], None
    for c in calls:
        if c.startswith('AdsHandler.GASendScreenMeasure('):
            current = [c]
            out.append(current)
        elif current is not None:
            current.append(c)
    return [s for s in out if s[0] in starts]


def ad_shows(segment, placement):
    return [c for c in segment if 'Ad Show Call' in c and c.endswith(' %s")' % placement)]


def check(calls):
    failures = []
    i = 0
    for c in calls:
        if i < len(EXPECTED) and c == EXPECTED[i]:
            i += 1
    if i < len(EXPECTED):
        failures.append('out of order or missing: %s (after %s)' % (EXPECTED[i], EXPECTED[i - 1] if i else '-'))
    ends = segments(calls, [screen('End Screen')])
    if len(ends) != 2:
        failures.append('%d end-scene visits, expected 2' % len(ends))
    for n, s in enumerate(ends, 1):
        shows = ad_shows(s, 'game_end')
        if len(shows) != 1:
            failures.append('end-scene visit %d: %d "game_end" interstitials, expected 1' % (n, len(shows)))
    selections = segments(calls, [screen('Character Selection')])
    counts = [len(ad_shows(s, 'game_start')) for s in selections]
    if counts != [0, 1]:
        failures.append('"game_start" interstitials per character selection: %s, expected [0, 1]' % counts)
    for s in selections[1:2]:
        show = next((k for k, c in enumerate(s) if 'Ad Show Call' in c), None)
        pick = next((k for k, c in enumerate(s) if 'Select Princess' in c), None)
        if show is None or pick is None or show > pick:
            failures.append('second character selection: the interstitial does not come before the choice')
    feedback = [k for k, c in enumerate(calls) if c == ev('Gameplay', 'Feedback Button', 'Feedback Clicks')]
    rating = [k for k, c in enumerate(calls) if c == 'AdsHandler.rateApp("")']
    if len(feedback) != 1 or len(rating) != 1 or rating[0] < feedback[0]:
        failures.append('feedback %d time(s), rating request %d time(s), expected one each, in that order'
                        % (len(feedback), len(rating)))
    return failures


def main():
    host = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix='salon-visit-')
    os.makedirs(out, exist_ok=True)
    save = os.path.join(out, 'save')
    shutil.rmtree(save, ignore_errors=True)
    record = os.path.join(out, 'java-calls.txt')
    base = [host, '--headless', '--size', '768x1024', '--writable-dir', save]
    # The first launch stamps the daily bonus; the visit is played a day on.
    first = subprocess.run(base + ['--frames', '2', '--java-record', os.path.join(out, 'first-launch.txt')],
                           cwd=out, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
    run = subprocess.run(base + ['--java-record', record, '--clock-offset', '86400',
                                 '--script', os.path.join(here, 'whole_visit.script')],
                         cwd=out, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
    failures = []
    if first.returncode != 0:
        failures.append('first launch: exit code %d' % first.returncode)
    if run.returncode != 0:
        failures.append('host exit code %d' % run.returncode)
    calls = open(record).read().splitlines() if os.path.exists(record) else []
    calls = [c for c in calls if not c.startswith('report ')]
    failures += check(calls)
    for s in SHOTS:
        if not os.path.isfile(os.path.join(out, s + '.png')):
            failures.append('no screenshot ' + s)
    if failures:
        print('\n'.join(failures))
        print('--- calls received:\n' + '\n'.join(c for c in calls if 'GASend' in c or 'Show' in c or 'rate' in c))
        print('--- host output (last 60 lines):\n' + '\n'.join(run.stdout.splitlines()[-60:]))
        return 1
    print('whole visit ok: %d screens and events in order, %d screenshots in %s' % (len(EXPECTED), len(SHOTS), out))
    return 0


if __name__ == '__main__':
    sys.exit(main())
