#!/bin/sh
# Renders the contact sheets into out/contact/ (not committed): every asset on
# labelled overview pages, and the stacked pieces as the game places them.
set -eu
cd "$(dirname "$0")/.."
exec python3 art/gen/contact.py "$@"
