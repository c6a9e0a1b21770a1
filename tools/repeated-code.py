#!/usr/bin/env python3
"""Counts repeated code in the C++ sources: a run of WINDOW (default 8)
consecutive code lines (blank lines, comments and lone braces left out,
spaces squeezed) that stands in more than one place marks its lines as
repeated. Prints the repeated lines per floor, the total and the longest
repeated runs.

usage: tools/repeated-code.py [--rev REV] [--window N] [--top N]
  --rev REV: the sources of that commit instead of the checkout"""
import argparse
import collections
import re
import subprocess
import sys

SOURCES = re.compile(r'^(engine|jni|desktop|tests|bench|fuzz)/.*\.(h|cpp)$')


def floor(path):
    parts = path.split('/')
    if parts[0] == 'engine':
        return 'engine/' + parts[1]
    if parts[0] == 'jni' and len(parts) > 3:
        return 'jni/' + parts[2]
    return parts[0]


def code_lines(text):
    out = []
    in_comment = False
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if in_comment:
            if '*/' in line:
                in_comment = False
                line = line.split('*/', 1)[1].strip()
            else:
                continue
        if line.startswith('/*') and '*/' not in line:
            in_comment = True
            continue
        line = re.sub(r'\s*//.*$', '', line)
        line = re.sub(r'\s+', ' ', line)
        if line in ('', '{', '}', '};', '});', ')', ');') or line.startswith('#include'):
            continue
        out.append((number, line))
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument('--rev')
    p.add_argument('--window', type=int, default=8)
    p.add_argument('--top', type=int, default=10)
    a = p.parse_args()
    git = ['git', 'ls-tree', '-r', '--name-only', a.rev] if a.rev else ['git', 'ls-files']
    paths = [f for f in subprocess.run(git, stdout=subprocess.PIPE, text=True, check=True).stdout.split()
             if SOURCES.match(f)]
    files = {}
    for path in paths:
        if a.rev:
            text = subprocess.run(['git', 'show', '%s:%s' % (a.rev, path)], stdout=subprocess.PIPE, text=True,
                                  errors='replace', check=True).stdout
        else:
            with open(path, errors='replace') as f:
                text = f.read()
        files[path] = code_lines(text)
    where = collections.defaultdict(list)
    for path, lines in files.items():
        for i in range(len(lines) - a.window + 1):
            key = '\n'.join(line for _, line in lines[i:i + a.window])
            where[key].append((path, i))
    repeated = {path: set() for path in files}
    for places in where.values():
        if len(places) > 1:
            for path, i in places:
                repeated[path].update(range(i, i + a.window))
    per_floor = collections.Counter()
    total_floor = collections.Counter()
    for path, lines in files.items():
        per_floor[floor(path)] += len(repeated[path])
        total_floor[floor(path)] += len(lines)
    for name in sorted(total_floor):
        print('%-20s %6d of %6d code lines repeated (%.1f%%)' % (
            name, per_floor[name], total_floor[name], 100.0 * per_floor[name] / max(1, total_floor[name])))
    all_rep, all_lines = sum(per_floor.values()), sum(total_floor.values())
    print('%-20s %6d of %6d code lines repeated (%.1f%%)' % ('total', all_rep, all_lines,
                                                             100.0 * all_rep / max(1, all_lines)))
    # The longest runs: consecutive repeated lines of one file.
    runs = []
    for path, marks in repeated.items():
        start = prev = None
        for i in sorted(marks) + [None]:
            if i is not None and prev is not None and i == prev + 1:
                prev = i
                continue
            if start is not None:
                runs.append((prev - start + 1, path, files[path][start][0], files[path][prev][0]))
            start = prev = i
    for length, path, first, last in sorted(runs, reverse=True)[:a.top]:
        print('  %3d lines  %s:%d-%d' % (length, path, first, last))
    return 0


if __name__ == '__main__':
    sys.exit(main())
