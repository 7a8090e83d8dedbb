#!/bin/bash
# The preference file's lock as another process or another user holds it, each case across a restart.
# 1. Another process holds the lock while it writes this version's file, and the host starts beside
#    an older version's file: the host reads the newer file; nothing of the older one is carried over.
# 2. Another process holds the lock for longer than the host's start-up limit while the host starts
#    beside an older version's file: start-up succeeds, leaving the take-over for a later call (the
#    debug log says so), and the take-over happens at the first call once the lock is let go.
# 3. Run as a plain user ("nobody"): a lock file the user can only read (another user's 0644, its own
#    0400) still locks, so SETs are saved; a FIFO the user can only read at the lock file's path
#    holds nothing up: start-up succeeds beside an older version's file and a SET is refused with the
#    reason; and an older version's file the user cannot read is no longer answered as a read error
#    once a save has written this version's file.
# Usage: prefs_lock_outside.sh FMHOST PLUGIN WORKDIR
set -u
fmhost=$1 plugin=$2 work=$3
prefs=".local/share/Qor/Mir Vel"
failed=0

# A work dir with fmhost and the plug-in beside each other, and an empty home.
make_work() {
    rm -rf "$1" && mkdir -p "$1/home/tmp" || exit 1
    ln -f "$fmhost" "$1/fmhost" 2>/dev/null || cp "$fmhost" "$1/fmhost" || exit 1
    ln -f "$plugin" "$1/$(basename "$plugin")" 2>/dev/null || cp "$plugin" "$1/" || exit 1
}

# The Windows path of a Linux path on fmhost's drive C:.
windows_path() { printf 'C:%s' "${1//\//\\}"; }

# check NAME WANT GOT: a difference fails the script.
check() {
    if [ "$2" != "$3" ]; then
        printf '%s: expected\n%s\ngot\n%s\n' "$1" "$2" "$3"
        failed=1
    fi
}

unset XDG_DATA_HOME XDG_DESKTOP_DIR XDG_DOCUMENTS_DIR XDG_CONFIG_HOME

# --- 1. The take-over while another process holds the lock -----------------------------------------
make_work "$work"
cd "$work" || exit 1
export HOME=$work/home TMPDIR=$work/home/tmp
mkdir -p "home/$prefs/1.5" "home/$prefs/2.0" || exit 1
printf 'Colour="old"\r\nSize="10"\r\n' > "home/$prefs/1.5/Mir Vel Prefs"
lock="$work/home/$prefs/2.0/Mir Vel Prefs.lock"
# The holder takes the lock, waits until the host has the lock file open (it is about to lock it, its
# choice to take over made), writes this version's file and lets go.
(
    exec 9> "$lock"
    flock 9 || exit 1
    touch holding
    for _ in $(seq 200); do [ -s host.pid ] && break; sleep 0.05; done
    pid=$(cat host.pid)
    for _ in $(seq 400); do
        for fd in /proc/"$pid"/fd/*; do
            [ "$(readlink "$fd" 2>/dev/null)" = "$lock" ] && break 2
        done
        sleep 0.05
    done
    printf '\357\273\277Colour="new"\r\nLake="Aare"\r\n' > "home/$prefs/2.0/Mir Vel Prefs.new"
    mv "home/$prefs/2.0/Mir Vel Prefs.new" "home/$prefs/2.0/Mir Vel Prefs"
) &
holder=$!
for _ in $(seq 200); do [ -e holding ] && break; sleep 0.05; done
get_three='MirVel_Configure ( "Get" ; "Colour" ) & " " & MirVel_Configure ( "Get" ; "Lake" ; "-" ) & " " & MirVel_Configure ( "Get" ; "Size" ; "-" )'
echo "$get_three" > read.fmh
./fmhost read.fmh > first.out 2>&1 &
echo $! > host.pid
wait $!
wait "$holder"
check "take-over under the held lock" "new Aare -" "$(cat first.out)"
./fmhost read.fmh > restart.out 2>&1
check "take-over, after a restart" "new Aare -" "$(cat restart.out)"

# --- 2. Start-up while the lock is held longer than its limit -------------------------------------
late=$work/late
make_work "$late"
cd "$late" || exit 1
export HOME=$late/home TMPDIR=$late/home/tmp
mkdir -p "home/$prefs/1.5" "home/$prefs/2.0" || exit 1
printf 'Colour="old"\r\n' > "home/$prefs/1.5/Mir Vel Prefs"
# The debug log is on from this version's file, which the script then deletes before a restart.
printf 'DebugMode="On"\r\n' > "home/$prefs/2.0/Mir Vel Prefs"
# The holder lets go once the script asks it to: after start-up and after a call that waited its
# whole bound for the lock.
(
    exec 9> "home/$prefs/2.0/Mir Vel Prefs.lock"
    flock 9 || exit 1
    touch holding
    for _ in $(seq 2400); do [ -e release ] && break; sleep 0.05; done
) &
holder=$!
for _ in $(seq 200); do [ -e holding ] && break; sleep 0.05; done
cat > late.fmh <<SCRIPT
MirVel_File_Delete ( "$(windows_path "$late/home/$prefs/2.0/Mir Vel Prefs")" )
@shutdown
@startup
MirVel_Configure ( "Get" ; "Colour" ; "-" )
@write release now
MirVel_Configure ( "Get" ; "Colour" ; "-" )
@debuglog "home/Desktop/Mir Vel Debug Logs" Plugin_Prefs.cpp
SCRIPT
timeout -s KILL 120 ./fmhost late.fmh > late.out 2>&1
wait "$holder"
lock_path=$(windows_path "$late/home/$prefs/2.0/Mir Vel Prefs.lock")
lock_refusal="The preference file's lock could not be had. The file '$lock_path' is locked by another process."
check "start-up while the lock is held, then a call once it is let go" \
    "$(printf '%s\n' "Deleted: $(windows_path "$late/home/$prefs/2.0/Mir Vel Prefs")" "start-up answered 57" \
        "ERROR: Configure: Could not get preference: The preference file could not be read. $lock_refusal" "old")" \
    "$(sed -n 1,4p late.out)"
left_for_later="PluginPrefsEx::load: Taking over the Prefs of version 1.5 is left for a later call: $lock_refusal"
# T1 is the host's thread, T3 the worker the restart started.
check "the debug log, at start-up and at the call while the lock is held" \
    "$(printf 'T1\t%s\nT3\t%s' "$left_for_later" "$left_for_later")" \
    "$(grep -F 'left for a later call' late.out | cut -f1,6 | sort)"
./fmhost "$work/read.fmh" > late-restart.out 2>&1
check "the take-over, after a restart" "old - -" "$(cat late-restart.out)"
cd "$work" || exit 1

# --- 3. A plain user ------------------------------------------------------------------------------
if [ "$(id -u)" != 0 ]; then
    echo "the plain user's cases need root to play that user: not run"
    exit "$failed"
fi
user_work=$(mktemp -d /tmp/mirvel-lock-XXXXXX) || exit 1
chmod 755 "$user_work"
# run_user CASE SCRIPT-LINES...: fmhost as the user on the case's home; its output.
run_user() {
    local dir=$user_work/$1
    shift
    printf '%s\n' "$@" > "$dir/run.fmh"
    # Bounded, so that a host that waits for ever fails the case rather than the whole test.
    (cd "$dir" && HOME=$dir/home TMPDIR=$dir/home/tmp timeout -s KILL 120 setpriv --reuid=65534 --regid=65534 \
        --clear-groups ./fmhost run.fmh 2>&1)
}
# user_home CASE: a work dir whose home belongs to the user, its preference folder made.
user_home() {
    make_work "$user_work/$1"
    mkdir -p "$user_work/$1/home/$prefs/2.0" && chown -R 65534:65534 "$user_work/$1/home"
}
set_colour='MirVel_Configure ( "Set" ; "Colour" ; "red" )'
get_colour='MirVel_Configure ( "Get" ; "Colour" )'

user_home other-users-lock
other_lock="$user_work/other-users-lock/home/$prefs/2.0/Mir Vel Prefs.lock"
: > "$other_lock" && chown 0:0 "$other_lock" && chmod 644 "$other_lock"
check "another user's 0644 lock file" "Preference set." "$(run_user other-users-lock "$set_colour")"
check "another user's 0644 lock file, after a restart" "red" "$(run_user other-users-lock "$get_colour")"

user_home read-only-lock
own_lock="$user_work/read-only-lock/home/$prefs/2.0/Mir Vel Prefs.lock"
: > "$own_lock" && chown 65534:65534 "$own_lock" && chmod 400 "$own_lock"
check "the user's own 0400 lock file" "Preference set." "$(run_user read-only-lock "$set_colour")"
check "the user's own 0400 lock file, after a restart" "red" "$(run_user read-only-lock "$get_colour")"

user_home fifo-lock
fifo_lock="$user_work/fifo-lock/home/$prefs/2.0/Mir Vel Prefs.lock"
mkfifo -m 644 "$fifo_lock" && chown 0:0 "$fifo_lock"
mkdir -p "$user_work/fifo-lock/home/$prefs/1.5"
printf 'Lake="Aare"\r\n' > "$user_work/fifo-lock/home/$prefs/1.5/Mir Vel Prefs"
fifo_refusal="The item at '$(windows_path "$fifo_lock")' is not a plain file."
check "a FIFO the user can only read as the lock file" \
    "$(printf '%s\n' "ERROR: Configure: Could not save preferences, so the new value holds only until the host quits. The preference file's lock could not be had, so the file was not replaced. $fifo_refusal" \
        "red" "ERROR: Configure: Could not get preference: The preference file could not be read. The preference file's lock could not be had. $fifo_refusal")" \
    "$(run_user fifo-lock "$set_colour" "$get_colour" 'MirVel_Configure ( "Get" ; "Lake" )')"

user_home unreadable-older
mkdir -p "$user_work/unreadable-older/home/$prefs/1.5"
printf 'Colour="old"\r\n' > "$user_work/unreadable-older/home/$prefs/1.5/Mir Vel Prefs"
chmod 000 "$user_work/unreadable-older/home/$prefs/1.5/Mir Vel Prefs"
rmdir "$user_work/unreadable-older/home/$prefs/2.0"
check "an older file the user cannot read, after a save" "$(printf 'Preference set.\nnone')" \
    "$(run_user unreadable-older 'MirVel_Configure ( "Set" ; "Town" ; "Bern" )' 'MirVel_Configure ( "Get" ; "Lake" ; "none" )')"
check "an older file the user cannot read, after a restart" "$(printf 'Bern\nnone')" \
    "$(run_user unreadable-older 'MirVel_Configure ( "Get" ; "Town" )' 'MirVel_Configure ( "Get" ; "Lake" ; "none" )')"

[ "$failed" = 0 ] && rm -rf "$user_work" && echo "the lock held outside, read-only lock files and an unreadable older file: as expected"
exit "$failed"
