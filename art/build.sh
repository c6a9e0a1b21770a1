#!/bin/sh
# Regenerates every picture, sound, particle file and font under assets/.
# Needs python3, rsvg-convert (librsvg2-bin), optipng, sox and the font packages named
# in art/README.md. The outputs are committed, so building and testing the
# game need none of these.
set -eu
cd "$(dirname "$0")/.."
exec python3 art/gen/main.py "$@"
