# Shared by the whole-program benchmarks: start an editor with fresh HOME and
# XDG folders under $work and measure it.  Sourced; needs $work, xdotool and /proc.

# The process and its descendants.
family() {
    local pid=$1 child
    echo "$pid"
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do family "$child"; done
}

# Prints "milliseconds peak_KiB" for one start: from the start until the window is
# shown and the process has used no CPU for 300 ms; -1 when that never happens.
measure() {
    local home pid start ticks last changed now kib p
    home=$(mktemp -d -p "$work")
    mkdir -p "$home/run" && chmod 700 "$home/run"
    start=$(date +%s%N)
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
        XDG_RUNTIME_DIR=$home/run QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox "$@" >/dev/null 2>&1 &
    pid=$!
    if ! timeout 120 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        echo "-1 -1"
        return
    fi
    last=""
    changed=$(date +%s%N)
    while kill -0 "$pid" 2>/dev/null; do
        ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null) || break
        now=$(date +%s%N)
        if [ "$ticks" != "$last" ]; then
            last=$ticks
            changed=$now
        fi
        [ $(((now - changed) / 1000000)) -ge 300 ] && break
        # Two minutes without a quiet moment: no figure for this start.
        if [ $(((now - start) / 1000000)) -ge 120000 ]; then
            changed=-1
            break
        fi
        sleep 0.02
    done
    kib=0
    for p in $(family "$pid"); do
        kib=$((kib + $(awk '/^VmHWM:/ {print $2}' /proc/"$p"/status 2>/dev/null || echo 0)))
    done
    if [ "$changed" = -1 ]; then echo "-1 $kib"; else echo "$(((changed - start) / 1000000)) $kib"; fi
    for p in $(family "$pid"); do kill "$p" 2>/dev/null; done
    wait "$pid" 2>/dev/null
}
