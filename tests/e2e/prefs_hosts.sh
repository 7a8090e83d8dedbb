#!/bin/bash
# Several fmhost processes on one fresh home, started at once, each setting names of its own (plain
# and password preferences) round after round; then one more fmhost, a restart, reads every name.
# Every SET must answer "Preference set." and every value must read back.
# Usage: prefs_hosts.sh FMHOST PLUGIN WORKDIR [HOSTS] [ROUNDS]
set -u
fmhost=$1 plugin=$2 work=$3 hosts=${4:-4} rounds=${5:-30}
rm -rf "$work" && mkdir -p "$work/home/tmp" || exit 1
ln -f "$fmhost" "$work/fmhost" 2>/dev/null || cp "$fmhost" "$work/fmhost" || exit 1
ln -f "$plugin" "$work/$(basename "$plugin")" 2>/dev/null || cp "$plugin" "$work/" || exit 1
export HOME=$work/home TMPDIR=$work/home/tmp
unset XDG_DATA_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR XDG_CONFIG_HOME
cd "$work" || exit 1

set_line() { printf 'MirVel_Configure ( "Set" ; "%s" ; "%s" )\n' "$1" "$2"; }
get_line() { printf 'MirVel_Configure ( "Get" ; "%s" )\n' "$1"; }

: > reader.fmh
: > expected
for h in $(seq 1 "$hosts"); do
    : > "host$h.fmh"
    for r in $(seq 1 "$rounds"); do
        set_line "Host${h}Round$r" "value $h.$r" >> "host$h.fmh"
        set_line "Host${h}Password" "secret $h.$r" >> "host$h.fmh"
        get_line "Host${h}Round$r" >> "host$h.fmh"
        get_line "Host${h}Round$r" >> reader.fmh
        echo "value $h.$r" >> expected
    done
    get_line "Host${h}Password" >> reader.fmh
    echo "secret $h.$rounds" >> expected
done

pids=()
for h in $(seq 1 "$hosts"); do
    ./fmhost "host$h.fmh" > "host$h.out" 2>&1 &
    pids+=($!)
done
failed=0
for h in $(seq 1 "$hosts"); do
    wait "${pids[$((h - 1))]}" || { echo "host $h exited with $?"; failed=1; }
    for r in $(seq 1 "$rounds"); do printf 'Preference set.\nPreference set.\nvalue %s.%s\n' "$h" "$r"; done > "host$h.want"
    diff "host$h.want" "host$h.out" > /dev/null || { echo "host $h answered:"; diff "host$h.want" "host$h.out" | head -20; failed=1; }
done
./fmhost reader.fmh > reader.out 2>&1 || { echo "the reader exited with $?"; failed=1; }
if ! diff expected reader.out > reader.diff; then
    echo "values lost after the restart: $(grep -c '^>' reader.diff) of $(wc -l < expected)"
    head -20 reader.diff
    failed=1
fi
[ "$failed" = 0 ] && echo "$hosts hosts, $rounds rounds: every value read back"
exit "$failed"
