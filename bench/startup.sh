#!/usr/bin/env bash
# Start-up as a user sees it, on a household data folder: launch → sign-on window painted, and Enter →
# main window painted and set up. Runs the program under its own Xvfb display, types the user ID and password
# with xdotool, and reads the program's start-up marks (TB_STARTUP_TRACE). Prints every run's marks and the
# median of each interval.
# Usage: bench/startup.sh <data folder> [user ID] [password] [runs]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$(cd "$1" && pwd)"
user="${2:-household}"
password="${3:-Bench-Household-1}"
runs="${4:-7}"
program="${TB_PROGRAM:-$here/build/src/app/tallybrook}"
display="${TB_STARTUP_DISPLAY:-:97}"

Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

log="$(mktemp)"
wait_for() {  # mark, timeout in tenths of a second
    for _ in $(seq "$2"); do grep -q "$1" "$log" && return 0; sleep 0.01; done
    echo "no '$1' within $(( $2 / 100 )) s" >&2
    cat "$log" >&2
    return 1
}
launch=(); enter=(); ready=()
for run in $(seq "$runs"); do
    : >"$log"
    (cd "$folder" && TB_STARTUP_TRACE=1 TB_LAUNCHED_AT_NS="$(date +%s%N)" exec "$program" 2>>"$log") &
    app=$!
    wait_for "sign-on window painted" 3000
    win="$(xdotool search --sync --name "^Enter User ID & Password$" | head -1)"
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
    # The ID field has the focus; the password follows it.
    xdotool key --window "$win" ctrl+a BackSpace
    xdotool type --window "$win" --delay 0 "$user"
    xdotool key --window "$win" Tab
    xdotool type --window "$win" --delay 0 "$password"
    xdotool key --window "$win" Return
    wait_for "main window set up" "${TB_STARTUP_WAIT:-6000}"
    wait_for "main window painted after sign-on" 1000 || true
    sleep 0.2
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    echo "run $run:"; sed 's/^/  /' "$log"
    at() { grep "$1" "$log" | head -1 | awk '{print $2}'; }
    launch+=("$(at 'sign-on window painted')")
    enter+=("$(awk -v a="$(at 'sign-on OK')" -v b="$(at 'main window set up')" 'BEGIN{print b-a}')")
    ready+=("$(awk -v a="$(at 'sign-on OK')" -v b="$(at 'main window painted after sign-on')" 'BEGIN{print b-a}')")
done
rm -f "$log"
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END{print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
echo "median over $runs runs: launch -> sign-on window painted $(median "${launch[@]}") ms;" \
     "Enter -> main window set up $(median "${enter[@]}") ms, painted $(median "${ready[@]}") ms"
