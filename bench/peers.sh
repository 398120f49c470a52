#!/bin/bash
# Start-up and memory beside the editors a web author would pick instead
# (FeatherPad and Geany, when installed; nothing is installed by this script).
# Three cases: an empty start, a 22 KB page, a 10 MB page.  The runs are
# interleaved (case by case, editor by editor), every start gets fresh HOME and
# XDG folders, and all run in one private X display without a window manager.
#
# Time: from the start until the window is shown and the process has used no
# CPU for 300 ms (read from /proc/PID/stat).  Memory: the peak resident size
# (VmHWM) of the editor's process and every process it started, summed.
#
# Usage: bench/peers.sh BUILD_DIR [runs]      (needs xvfb-run, xdotool, python3)
set -u
build=$(cd "${1:?usage: peers.sh BUILD_DIR [runs]}" && pwd)
runs=${2:-3}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$runs"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The pages: the same markup as the start-up benchmark's, to the size wanted.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
head = ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">\r\n<HTML>\r\n<HEAD>'
        '<TITLE>Nagy oldal</TITLE>\r\n<STYLE>body { color: #000000; }</STYLE>\r\n</HEAD>\r\n<BODY>\r\n')
def block(n):
    return (f'<!-- szakasz {n} -->\r\n'
            f'<TABLE Border="1" BgColor="#C0DCC0"><TR><TD Align="center"><A href="oldal{n}.html">'
            'Árvíztűrő tükörfúrógép</A> &nbsp; &copy;</TD></TR></TABLE>\r\n'
            f'<SCRIPT language="JavaScript">function f{n}(x) {{ if (x > 1) {{ return \'szöveg\'; }} }}</SCRIPT>\r\n'
            '<P><FONT face="Arial" size="2" color="#3480DC">Lorem ipsum dolor sit amet, '
            'consectetur adipiscing elit, <B>sed do</B> eiusmod tempor.</FONT></P>\r\n')
for name, size in (('page22k', 22 * 1024), ('page10m', 10 * 1024 * 1024)):
    parts, total, n = [head.encode()], len(head.encode()), 0
    while total < size:
        b = block(n).encode()
        parts.append(b)
        total += len(b)
        n += 1
    parts.append('</BODY>\r\n</HTML>\r\n'.encode())
    open(f'{work}/{name}.html', 'wb').write(b''.join(parts))
PY

. "$(dirname "$0")/measure.sh"

run_editor() { # editor case
    local file=()
    [ "$2" != empty ] && file=("$work/$2.html")
    case $1 in
    kalamo)
        # A fresh program directory: its Data folder is the program's profile.
        local prog
        prog=$(mktemp -d -p "$work")
        cp -p "$build"/bin/htmlkalamo "$build"/bin/*.so "$prog"/
        cp -rp "$build"/bin/Lang "$build"/bin/Skins "$prog"/
        [ -d "$build/bin/Scripts" ] && cp -rp "$build/bin/Scripts" "$prog"/
        measure "$prog/htmlkalamo" "${file[@]}"
        rm -rf "$prog"
        ;;
    featherpad) measure featherpad "${file[@]}" ;;
    geany) measure geany --new-instance --no-session "${file[@]}" ;;
    esac
}

median() { sort -n | awk '{v[NR] = $1} END {print NR ? v[int((NR + 1) / 2)] : "-"}'; }

editors=(kalamo)
command -v featherpad >/dev/null && editors+=(featherpad)
command -v geany >/dev/null && editors+=(geany)
cases=(empty page22k page10m)
# PEERS_EDITORS / PEERS_CASES narrow a run ("kalamo featherpad", "empty").
[ -n "${PEERS_EDITORS:-}" ] && read -r -a editors <<<"$PEERS_EDITORS"
[ -n "${PEERS_CASES:-}" ] && read -r -a cases <<<"$PEERS_CASES"
for run in $(seq 1 "$runs"); do
    for c in "${cases[@]}"; do
        for e in "${editors[@]}"; do
            read -r ms kib < <(run_editor "$e" "$c")
            echo "$ms" >>"$work/$e-$c.ms"
            echo "$kib" >>"$work/$e-$c.kib"
        done
    done
done

echo "Median of $runs runs: seconds to an idle window, peak MiB"
printf '%-10s' "case"
for e in "${editors[@]}"; do printf '%22s' "$e"; done
echo
for c in "${cases[@]}"; do
    printf '%-10s' "$c"
    for e in "${editors[@]}"; do
        ms=$(median <"$work/$e-$c.ms")
        kib=$(median <"$work/$e-$c.kib")
        printf '%22s' "$(awk -v m="$ms" -v k="$kib" 'BEGIN {printf "%.2f s, %d MiB", m / 1000, k / 1024}')"
    done
    echo
done
if [ ${#editors[@]} -gt 1 ]; then
    echo "Ratios (HTML-Kalamo / peer; time, memory)"
    for c in "${cases[@]}"; do
        printf '%-10s' "$c"
        for e in "${editors[@]:1}"; do
            printf '%22s' "$(awk -v a="$(median <"$work/kalamo-$c.ms")" -v b="$(median <"$work/$e-$c.ms")" \
                -v x="$(median <"$work/kalamo-$c.kib")" -v y="$(median <"$work/$e-$c.kib")" \
                'BEGIN {printf "%s %.2f, %.2f", "'"$e"'", a / b, x / y}')"
        done
        echo
    done
fi
