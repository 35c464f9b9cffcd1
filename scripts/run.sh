#!/usr/bin/env bash
# The main job: installs what is missing, builds HPA, then walks the main road
# without a real printer: starts the simulated printer on a free loopback port
# with the sample data and collects its accounting with hpactl.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/setup.sh
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen

build/hpactl --version
build/hpa-printer-sim --version

work=$(mktemp -d "${TMPDIR:-/tmp}/hpa-run.XXXXXX")
sim_pid=""
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill -TERM "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

user=admin
password=sample
build/hpa-printer-sim --listen 127.0.0.1:0 --root samples/printer \
    --user "$user" --password "$password" --idle-timeout 30 \
    >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!

# The simulator prints "listening on 127.0.0.1:PORT" once it accepts.
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/sim.out")
    [ -n "$port" ] && break
    kill -0 "$sim_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "run: the simulated printer did not start" >&2
    cat "$work/sim.err" >&2
    exit 1
fi
echo "== simulated printer serving samples/printer on 127.0.0.1:$port"

help=$(build/hpactl --help 2>&1 || true)
mkdir -p "$work/acc"
if grep -qE '^ +fetch ' <<<"$help"; then
    echo "== hpactl fetch 127.0.0.1:$port"
    args=(fetch "127.0.0.1:$port" --user "$user" --password "$password")
    grep -q -- '--workdir' <<<"$help" && args+=(--workdir "$work/acc")
    args+=(--summary --export-job "$work/jobs.csv")
    grep -q -- '--save' <<<"$help" && args+=(--save "$work/sample.hpa")
    timeout 120 build/hpactl "${args[@]}"
else
    # No fetch command in this build yet: fetch the files from the simulator
    # with curl (active mode, as the program does) or copy them, and decode.
    echo "== fetching the accounting files (hpactl has no fetch command yet)"
    for pair in acc.sta:STA.tmp acc.dic:DIC.tmp acc.pap:PAP.tmp acc1.job:JOB.tmp; do
        remote=${pair%%:*}
        local=${pair##*:}
        if command -v curl >/dev/null; then
            timeout 30 curl -sS --ftp-port 127.0.0.1 -o "$work/acc/$local" \
                "ftp://$user:$password@127.0.0.1:$port/SYS:/admin/$remote"
        else
            cp "samples/printer/$remote" "$work/acc/$local"
        fi
        echo "   SYS:/admin/$remote -> $local ($(wc -c <"$work/acc/$local") bytes)"
    done
    if grep -qE '^ +decode ' <<<"$help"; then
        echo "== hpactl decode"
        timeout 120 build/hpactl decode "$work/acc" --summary --export-job "$work/jobs.csv"
    fi
fi
if [ -f "$work/jobs.csv" ]; then
    echo "== first lines of the exported Job table"
    head -n 5 "$work/jobs.csv"
fi
echo "== done"
