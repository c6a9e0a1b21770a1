#!/usr/bin/env python3
"""The host's monkey, checked from outside: the same seed plays the same
events and ends on the same picture, the script it writes replays the run
(restarts included), and a crash or a hang provoked from the host's side is
reported with its seed and event number while the run goes on.
Usage: monkey_check.py HOST"""
import os
import re
import subprocess
import sys
import tempfile

HOST = os.path.abspath(sys.argv[1])
WORK = tempfile.mkdtemp(prefix='salon-monkey-')
# Washing and the scenes around it (a back key on character selection quits
# the game); small frames keep it quick.
BASE = ['--headless', '--no-jvm', '--size', '192x256', '--start-scene', 'washing']
failures = []


def run(name, *args, timeout=300):
    out = subprocess.run([HOST] + BASE + ['--writable-dir', os.path.join(WORK, name + '-save')] + list(args),
                         cwd=WORK, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=timeout)
    return out.returncode, out.stdout, out.stderr


def body(script):
    # The header names the file itself; the events follow it.
    with open(os.path.join(WORK, script)) as f:
        return [ln for ln in f.read().splitlines() if not ln.startswith('#')]


def picture(name):
    with open(os.path.join(WORK, name), 'rb') as f:
        return f.read()


def check(cond, what):
    if not cond:
        failures.append(what)


def summary(stdout):
    m = re.search(r'^monkey: (\d+) events, (\d+) restarts, (\d+) crashes, (\d+) hangs, (\d+) sanitizer reports',
                  stdout, re.M)
    return tuple(int(g) for g in m.groups()) if m else None


# The same seed twice, and another seed.
rc_a, out_a, _ = run('a', '--monkey', '300', '--monkey-seed', '9', '--monkey-script', 'a.script', '--screenshot', 'a.png')
rc_b, out_b, _ = run('b', '--monkey', '300', '--monkey-seed', '9', '--monkey-script', 'b.script', '--screenshot', 'b.png')
rc_c, _, _ = run('c', '--monkey', '300', '--monkey-seed', '10', '--monkey-script', 'c.script')
check(rc_a == 0 and rc_b == 0 and rc_c == 0, 'clean runs exit 0: %d %d %d' % (rc_a, rc_b, rc_c))
sa = summary(out_a)
check(sa is not None and sa[0] == 300, 'summary of run a: %r' % out_a)
check(sa is not None and sa[1] >= 1, 'run a went through a quit and a restart: %r' % (sa,))
check(summary(out_b) == sa, 'same seed, same summary: %r %r' % (summary(out_b), sa))
check(body('a.script') == body('b.script'), 'same seed, same events')
check(picture('a.png') == picture('b.png'), 'same seed, same final picture')
check(body('a.script') != body('c.script'), 'another seed, other events')
events = [int(m.group(1)) for ln in body('a.script') for m in [re.search(r'# (\d+)$', ln)] if m]
check(events and events[0] == 1 and events[-1] == 300 and events == sorted(events), 'events numbered 1 to 300 in order')

# The written script replays the run, restart included.
header = open(os.path.join(WORK, 'a.script')).read().splitlines()[:3]
check(any('--restart-on-quit' in ln and '--start-scene washing' in ln and '--seed 9' in ln for ln in header),
      'the header says how to replay: %r' % header)
rc_r, out_r, err_r = run('r', '--seed', '9', '--restart-on-quit', '--script', 'a.script', '--screenshot', 'r.png')
check(rc_r == 0, 'replay exits 0: %d %s' % (rc_r, err_r[-400:]))
m = re.search(r'^script: \d+ commands, (\d+) restarts, 0 crashes, 0 hangs', out_r, re.M)
check(m is not None and sa is not None and int(m.group(1)) == sa[1], 'replay restarts as often: %r' % out_r)
check(picture('r.png') == picture('a.png'), 'the replay ends on the same picture')

# A crash provoked from the host's side, not in the game.
rc_x, out_x, err_x = run('x', '--monkey', '60', '--monkey-seed', '5', '--monkey-crash-at', '40', '--monkey-script', 'x.script')
check(rc_x == 1, 'a crash makes the run fail: %d' % rc_x)
check(re.search(r'^monkey: crash at event 40 of seed 5 \(', err_x, re.M) is not None, 'crash reported: %s' % err_x[-600:])
sx = summary(out_x)
check(sx is not None and sx[0] == 60 and sx[2] == 1, 'the run goes on after the crash: %r' % out_x)
check(any(ln.endswith('# 40') for ln in body('x.script')), 'the crashing event is in the script')

# A hang: the launch stops drawing frames.
rc_h, out_h, err_h = run('h', '--monkey', '30', '--monkey-seed', '5', '--monkey-hang-at', '20', '--hang-seconds', '1')
check(rc_h == 1, 'a hang makes the run fail: %d' % rc_h)
check(re.search(r'^monkey: hang at event 20 of seed 5: no frame for 1 s', err_h, re.M) is not None,
      'hang reported: %s' % err_h[-600:])
sh = summary(out_h)
check(sh is not None and sh[0] == 30 and sh[3] == 1, 'the run goes on after the hang: %r' % out_h)

if failures:
    print('\n'.join(failures))
    print('(files in %s)' % WORK)
    sys.exit(1)
print('monkey ok: %s' % (sa,))
subprocess.run(['rm', '-rf', WORK])
