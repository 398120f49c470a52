#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the widget tests
# offscreen, two at a time, then the real-window tests under Xvfb one after
# another, so that the windows' keyboard and focus never wait behind a
# neighbour's build of a hundred thousand links.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j2 -LE e2e "$@" || status=$?
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -L e2e "$@" || status=$?
exit $status
