#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (widget tests offscreen,
# real-window tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j2 "$@"
