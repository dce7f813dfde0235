#!/usr/bin/env bash
# Idle cost of the logged-in application: CPU share of one core and resident memory over a quiet window.
# Usage: bench/idle.sh [SECONDS]   (default 60; ZDRVX_BUILD picks the build folder, default build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZDRVX_BUILD:-$root/build}"
seconds="${1:-60}"
[ -x "$build/ctisim" ] && [ -x "$build/zdrvx" ] || { echo "idle: build first (./dev build)" >&2; exit 1; }

work="$(mktemp -d /tmp/zdrvx-idle.XXXXXX)"
config="$work/zdrvx.ini"
data="$work/data"
log="$work/ctisim.log"
mkdir -p "$data"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/zdrvx-runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

sim=""
app=""
cleanup() {
    [ -n "$app" ] && kill -TERM "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
    [ -n "$sim" ] && kill "$sim" 2>/dev/null && wait "$sim" 2>/dev/null || true
    exec 3>&- || true
    rm -rf "$work"
}
trap cleanup EXIT

# Two free local ports, so that a demo or another run on the usual ones does not matter.
free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}
port="$(free_port)"
http_port="$(free_port)"
while [ "$http_port" = "$port" ]; do http_port="$(free_port)"; done

"$build/ctisim" --write-config "$config" --port "$port" --http-port "$http_port"
cat > "$work/scenario.json" <<'JSON'
{"default": {"login": "FAIL"}, "accounts": {"1001": {"login": "PASS", "web": "PASS"}}}
JSON
cat > "$data/settings.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<data>
  <accounts>
    <account nickname="Office" username="1001" password="bench" ringtone="DEFAULT" isSelected="true"/>
  </accounts>
</data>
XML

# Its control input is a pipe this script holds open, so the simulator serves until it is stopped.
mkfifo "$work/control"
exec 3<>"$work/control"
"$build/ctisim" --config "$config" --scenario "$work/scenario.json" --log "$log" < "$work/control" \
    > "$work/ctisim.out" 2>&1 3>&- &
sim=$!
for _ in $(seq 1 100); do
    grep -q '^ready' "$work/ctisim.out" 2>/dev/null && break
    kill -0 "$sim" 2>/dev/null || { echo "idle: ctisim did not start" >&2; cat "$work/ctisim.out" >&2; exit 1; }
    sleep 0.1
done

QT_QPA_PLATFORM=offscreen "$build/zdrvx" --config "$config" --data-dir "$data" > "$work/zdrvx.out" 2>&1 3>&- &
app=$!

# Logged in: the simulator has answered the primary login with PASS.
logged_in=""
for _ in $(seq 1 200); do
    if grep -Eq '>>> LOGIN\|.*PASS' "$log" 2>/dev/null; then logged_in=1; break; fi
    kill -0 "$app" 2>/dev/null || { echo "idle: zdrvx ended early" >&2; cat "$work/zdrvx.out" >&2; exit 1; }
    sleep 0.1
done
[ -n "$logged_in" ] || { echo "idle: no login within 20 s" >&2; tail -20 "$log" >&2; exit 1; }
# Let the start-up settle (first save, mailbox load, first frames) before the quiet window.
sleep 5

ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$app/stat"; }
status_kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$app/status"; }

start_ticks="$(cpu_ticks)"
start_ns="$(date +%s%N)"
sleep "$seconds"
kill -0 "$app" 2>/dev/null || { echo "idle: zdrvx ended during the window" >&2; exit 1; }
end_ticks="$(cpu_ticks)"
end_ns="$(date +%s%N)"
rss="$(status_kb VmRSS)"
hwm="$(status_kb VmHWM)"
beats="$(grep -c 'BEAT' "$log" || true)"

awk -v t0="$start_ticks" -v t1="$end_ticks" -v n0="$start_ns" -v n1="$end_ns" -v hz="$ticks" \
    -v rss="$rss" -v hwm="$hwm" -v beats="$beats" 'BEGIN {
    wall = (n1 - n0) / 1e9
    cpu = (t1 - t0) / hz
    pct = 100 * cpu / wall
    printf "idle: %.1f s window, CPU %.2f s = %.3f%% of one core (target < 0.1%%: %s)\n", wall, cpu, pct, pct < 0.1 ? "met" : "MISSED"
    printf "idle: VmRSS %.1f MB, VmHWM %.1f MB (target < 80 MB: %s)\n", rss / 1024, hwm / 1024, hwm < 80 * 1024 ? "met" : "MISSED"
    printf "idle: heartbeat lines in the server log: %d\n", beats
}'
