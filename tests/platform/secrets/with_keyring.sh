#!/bin/sh
# Runs a test binary inside a private session bus (start it through
# dbus-run-session) with a gnome-keyring secret service of its own, unlocked
# with a test password; the keyring lives in a temporary home that goes away
# afterwards, with the daemon.
set -u
home=$(mktemp -d)
export HOME="$home" XDG_RUNTIME_DIR="$home/run" XDG_DATA_HOME="$home/data"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
printf 'keyring-test-password' | gnome-keyring-daemon --foreground --unlock --components=secrets >"$home/keyring.log" 2>&1 &
daemon=$!
# Up once the secret service answers on the bus.
tries=0
until secret-tool search --all lumivault-probe x >/dev/null 2>&1 || [ $tries -ge 50 ]; do
  tries=$((tries + 1))
  sleep 0.1
done
"$@"
rc=$?
kill "$daemon" 2>/dev/null
wait "$daemon" 2>/dev/null
rm -rf "$home"
exit $rc
