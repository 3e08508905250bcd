#!/bin/sh
# Throughput of one stream between two lvpeer processes on loopback (discovery,
# pairing, framing, CRC-32, spooling to a file, acknowledgement), against
# socat (128 KiB buffers) piping the same file from one process to another
# into a file, in the same run; peak memory of both lvpeer sides at two sizes.
#   scripts/lan-sandbox bench/lan/lan_bench.sh [build] [MB]
# Runs inside the LAN sandbox (root), so nothing leaves loopback.
set -eu
[ -n "${LV_BENCH_TRACE:-}" ] && set -x
BUILD=${1:-build}
MB=${2:-200}
PEER="$BUILD/platform/net/lvpeer"
WORK=$(mktemp -d /tmp/lv-lan-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export TMPDIR="$WORK"  # lvpeer spools there

now() { date +%s.%N; }
mbps() { echo "$1 $2 $3" | awk '{ printf "%.0f", $1 / ($3 - $2) }'; }

make_file() { head -c "$(($1 * 1024 * 1024))" /dev/urandom > "$WORK/in-$1"; cat "$WORK/in-$1" > /dev/null; }

# One lvpeer transfer of $1 MB; prints "MB/s rss-listen-kB rss-send-kB".
lvpeer_run() {
  size=$1
  /usr/bin/time -f %M -o "$WORK/rss-listen" "$PEER" listen --code 4711 --profile "SlidewellApp1:bench" \
      --count 1 --target 127.255.255.255 --bind 127.0.0.1 --port 20299 > "$WORK/listen.out" &
  listener=$!
  until grep -q ready "$WORK/listen.out" 2>/dev/null; do sleep 0.02; done
  /usr/bin/time -f %M -o "$WORK/rss-send" "$PEER" send --code 4711 --to "SlidewellApp1:bench" \
      --target 127.255.255.255 --port 20299 --ms 300 --desc "File" "$WORK/in-$size" > "$WORK/send.out"
  wait "$listener"
  ms=$(sed -n 's/^sent in \([0-9]*\) ms$/\1/p' "$WORK/send.out")
  [ -n "$ms" ] || { echo "lvpeer send failed: $(cat "$WORK/send.out")" >&2; exit 1; }
  echo "$size $ms $(cat "$WORK/rss-listen") $(cat "$WORK/rss-send")" |
      awk '{ printf "%.0f %s %s", $1 * 1000 / $2, $3, $4 }'
}

socat_run() {
  size=$1
  socat -u -b 131072 TCP-LISTEN:20300,reuseaddr,bind=127.0.0.1 CREATE:"$WORK/out-socat" &
  listener=$!
  sleep 0.05
  t0=$(now)
  socat -u -b 131072 OPEN:"$WORK/in-$size" TCP:127.0.0.1:20300,retry=100,interval=0.05
  wait "$listener"
  t1=$(now)
  cmp -s "$WORK/in-$size" "$WORK/out-socat" || { echo "socat copy differs" >&2; exit 1; }
  rm -f "$WORK/out-socat"
  mbps "$size" "$t0" "$t1"
}

make_file "$MB"
make_file 20
best_peer=0; best_socat=0
for run in 1 2 3; do
  set -- $(lvpeer_run "$MB"); peer=$1; rss_l=$2; rss_s=$3
  s=$(socat_run "$MB")
  echo "run $run: lvpeer $peer MB/s (peak RSS listen $rss_l kB, send $rss_s kB), socat $s MB/s"
  [ "$peer" -gt "$best_peer" ] && best_peer=$peer
  [ "$s" -gt "$best_socat" ] && best_socat=$s
done
set -- $(lvpeer_run 20)
echo "20 MB: lvpeer $1 MB/s (peak RSS listen $2 kB, send $3 kB)"
echo "$best_peer $best_socat" | awk -v mb="$MB" '{ printf "best of 3, %d MB: lvpeer %d MB/s, socat %d MB/s, ratio %.2f\n", mb, $1, $2, $1 / $2 }'
