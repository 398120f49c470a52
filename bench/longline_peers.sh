#!/bin/bash
# Opening a page that is one long line (2 MB and 20 MB), this program beside
# FeatherPad, when it is installed: the runs are interleaved, each start gets a
# fresh HOME and XDG folders, and both run in a private X display.  "Idle" is
# the same for both: from the start until the program has used no CPU for
# 300 ms after its window appeared (read from /proc/PID/stat).
#
# Usage: bench/longline_peers.sh BUILD_DIR [runs]      (needs xvfb-run, xdotool)
set -u
build=$(cd "${1:?usage: longline_peers.sh BUILD_DIR [runs]}" && pwd)
runs=${2:-5}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_longline" pages "$work" || exit 1

. "$(dirname "$0")/measure.sh"
# The milliseconds from the start of the command to its idle window, or -1.
idle_ms() {
    local ms kib
    read -r ms kib < <(measure "$@")
    echo "$ms"
}

median() { sort -n | awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : "-"}'; }

programs=(kalamo)
command -v featherpad >/dev/null && programs+=(featherpad)
for run in $(seq 1 "$runs"); do
    for page in line2mb line20mb; do
        for program in "${programs[@]}"; do
            case $program in
            kalamo) ms=$(idle_ms "$build/bin/htmlkalamo" "$work/$page.html") ;;
            featherpad) ms=$(idle_ms featherpad "$work/$page.html") ;;
            esac
            echo "$ms" >>"$work/$program-$page.times"
        done
    done
done

printf '%-22s' "page (median of $runs)"
for program in "${programs[@]}"; do printf '%14s' "$program"; done
echo
for page in line2mb line20mb; do
    printf '%-22s' "$page"
    for program in "${programs[@]}"; do printf '%11s ms' "$(median <"$work/$program-$page.times")"; done
    echo
done
