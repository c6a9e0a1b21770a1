#!/usr/bin/env python3
"""Runs the host's monkey over every scene the host knows, spread over
several processes, and prints one line: events, restarts, crashes, hangs,
sanitizer reports, asserts, JNI warnings and the longest frame. Exit code 1 if anything
went wrong. The folder of a shard that went wrong is kept (its script
replays the shard; see desktop/README.md).

usage: monkey_farm.py --host HOST --events N [--jobs J] [--seed S]
                      [--size WxH] [--shard-events K] [--out DIR] [--jvm]
                      [--jvm-option OPT]... (implies --jvm; -Xcheck:jni, say)"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SUMMARY = re.compile(r'^monkey: (\d+) events, (\d+) restarts, (\d+) crashes, (\d+) hangs, (\d+) sanitizer reports, '
                     r'(\d+) asserts, longest frame ([\d.]+) ms at event (\d+), seed (\d+)$', re.M)
# What the sanitizers print for each report, counted apart from the host's
# own count in case a launch dies before it can count.
SANITIZER_LINE = re.compile(r'^(==\d+==ERROR: (Address|Leak)Sanitizer|.*: runtime error: )', re.M)
# What the JVM's -Xcheck:jni prints for each misuse it finds; it keeps the
# exit code, so the output is what tells.
JNI_WARNING_LINE = re.compile(r'^(WARNING in native method|WARNING: JNI local refs|FATAL ERROR in native method)', re.M)


# The album starts with photos to scroll, open and send: a save folder
# filled once by the end scene's camera (at (168, 679) of the design screen)
# pressed as often, each press a photo, then copied into every album shard's
# save folder. A shard that goes wrong gets a copy in save-at-start, to
# replay from.
ALBUM_PHOTOS = 14


def fill_album(host, out):
    folder = os.path.join(out, 'album-filled')
    os.makedirs(folder, exist_ok=True)
    script = os.path.join(out, 'fill-album.script')
    with open(script, 'w') as f:
        f.write('wait 2.5s\n' + 'tap 168 679\nwait 1.2s\n' * ALBUM_PHOTOS)
    env = dict(os.environ, SDL_AUDIODRIVER='dummy', SDL_VIDEODRIVER='dummy')
    subprocess.run([host, '--headless', '--no-jvm', '--size', '288x384', '--start-scene', 'end', '--look',
                    'style=3,colour=2,crown=4,necklace=1', '--writable-dir', folder, '--script', script],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, timeout=600)
    return folder


def run_shard(host, out, scene, seed, events, size, jvm, jvm_options, hang_seconds, start_save=None):
    name = '%s-seed%d' % (scene, seed)
    folder = os.path.join(out, name)
    os.makedirs(folder, exist_ok=True)
    if start_save:
        shutil.copytree(start_save, os.path.join(folder, 'save'), dirs_exist_ok=True)
    cmd = [host, '--headless', '--size', size, '--start-scene', scene, '--monkey', str(events), '--monkey-seed',
           str(seed), '--hang-seconds', str(hang_seconds), '--writable-dir', os.path.join(folder, 'save'),
           '--monkey-script', os.path.join(folder, 'run.script')]
    if not jvm:
        cmd.append('--no-jvm')
    for opt in jvm_options:
        cmd.append('--jvm-option=' + opt)
    env = dict(os.environ)
    env.setdefault('SDL_AUDIODRIVER', 'dummy')
    env.setdefault('SDL_VIDEODRIVER', 'dummy')
    # Reports are counted and the run goes on; a launch the address
    # sanitizer stops is counted as a crash too.
    env.setdefault('UBSAN_OPTIONS', 'print_stacktrace=1')
    # The JVM's own allocations cannot live with the leak checker.
    env.setdefault('ASAN_OPTIONS', 'detect_leaks=0' if jvm else 'detect_leaks=1')
    started = time.time()
    with open(os.path.join(folder, 'stdout.txt'), 'w') as so, open(os.path.join(folder, 'stderr.txt'), 'w') as se:
        try:
            rc = subprocess.run(cmd, stdout=so, stderr=se, env=env, timeout=max(600, events * 2)).returncode
        except subprocess.TimeoutExpired:
            rc = 'timeout'
    stdout = open(os.path.join(folder, 'stdout.txt')).read()
    stderr = open(os.path.join(folder, 'stderr.txt'), errors='replace').read()
    m = SUMMARY.search(stdout)
    r = {'name': name, 'scene': scene, 'seed': seed, 'rc': rc, 'seconds': time.time() - started, 'folder': folder}
    if m:
        g = m.groups()
        r.update(events=int(g[0]), restarts=int(g[1]), crashes=int(g[2]), hangs=int(g[3]), sanitizer=int(g[4]),
                 asserts=int(g[5]), longest=float(g[6]), longest_event=int(g[7]))
    else:
        r.update(events=0, restarts=0, crashes=1, hangs=1 if rc == 'timeout' else 0, sanitizer=0, asserts=0,
                 longest=0.0, longest_event=0)
    r['sanitizer'] = max(r['sanitizer'], len(SANITIZER_LINE.findall(stderr)))
    r['jni'] = len(JNI_WARNING_LINE.findall(stdout)) + len(JNI_WARNING_LINE.findall(stderr))
    r['ok'] = rc == 0 and m is not None and not (r['crashes'] or r['hangs'] or r['sanitizer'] or r['asserts']
                                                 or r['jni'])
    if start_save and not r['ok']:
        shutil.copytree(start_save, os.path.join(folder, 'save-at-start'), dirs_exist_ok=True)
    return r


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--host', required=True)
    p.add_argument('--events', type=int, required=True)
    p.add_argument('--jobs', type=int, default=os.cpu_count())
    p.add_argument('--seed', type=int, default=1)
    p.add_argument('--size', default='288x384')
    p.add_argument('--shard-events', type=int, default=2500)
    p.add_argument('--hang-seconds', type=float, default=60)
    p.add_argument('--out')
    p.add_argument('--jvm', action='store_true', help='start the Java part in every launch')
    p.add_argument('--jvm-option', action='append', default=[], metavar='OPT',
                   help='pass OPT to the JVM of every launch (repeatable; implies --jvm), like -Xcheck:jni')
    p.add_argument('--keep', action='store_true', help='keep the folders of clean shards too')
    # A JVM option starts with a dash: "--jvm-option -Xcheck:jni" is read as
    # "--jvm-option=-Xcheck:jni".
    argv, args = sys.argv[1:], []
    while argv:
        arg = argv.pop(0)
        args.append(arg + '=' + argv.pop(0) if arg == '--jvm-option' and argv else arg)
    a = p.parse_args(args)
    host = os.path.abspath(a.host)
    jvm = a.jvm or bool(a.jvm_option)
    listed = subprocess.run([host, '--list-scenes'], stdout=subprocess.PIPE, text=True)
    scenes = listed.stdout.split()
    if listed.returncode != 0 or not scenes:
        print('monkey: the host names no scenes', file=sys.stderr)
        return 2
    out = a.out or tempfile.mkdtemp(prefix='salon-monkey-run-')
    os.makedirs(out, exist_ok=True)
    # Every scene gets its share; each share is cut into shards of at most
    # shard-events, each with a seed of its own.
    shards = []
    per_scene = [a.events // len(scenes) + (1 if i < a.events % len(scenes) else 0) for i in range(len(scenes))]
    seed = a.seed
    for scene, n in zip(scenes, per_scene):
        while n > 0:
            k = min(n, a.shard_events)
            shards.append((scene, seed, k))
            seed += 1
            n -= k
    started = time.time()
    album = fill_album(host, out) if 'album' in scenes else None
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        futures = [
            pool.submit(run_shard, host, out, s, sd, k, a.size, jvm, a.jvm_option, a.hang_seconds,
                        album if s == 'album' else None)
            for s, sd, k in shards
        ]
        for f in concurrent.futures.as_completed(futures):
            r = f.result()
            results.append(r)
            if not r['ok']:
                print('monkey: %s went wrong (exit %s): see %s' % (r['name'], r['rc'], r['folder']), file=sys.stderr)

    def total(k):
        return sum(r[k] for r in results)

    worst = max(results, key=lambda r: r['longest'])
    ok = all(r['ok'] for r in results)
    if not a.keep:
        for r in results:
            if r['ok']:
                shutil.rmtree(r['folder'], ignore_errors=True)
    print('monkey: %d events over %d scenes on %d cores in %.0f s: %d restarts, %d crashes, %d hangs, %d sanitizer '
          'reports, %d asserts, %d JNI warnings, longest frame %.1f ms (%s, seed %d, event %d)%s'
          % (total('events'), len(scenes), a.jobs, time.time() - started, total('restarts'), total('crashes'),
             total('hangs'), total('sanitizer'), total('asserts'), total('jni'), worst['longest'], worst['scene'],
             worst['seed'],
             worst['longest_event'], '' if ok else '; folders of what went wrong in ' + out))
    if ok and not a.keep:
        shutil.rmtree(out, ignore_errors=True)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
