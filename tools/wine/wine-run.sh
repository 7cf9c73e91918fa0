#!/usr/bin/env bash
# Runs a Windows console program under Wine, quietly, in the project's own
# Wine prefix. The Windows presets use it to run every test program.
#
#   wine-run.sh LOADER PROGRAM [ARGS...]  runs PROGRAM in the current folder with
#                                         the Wine loader LOADER (Debian: /usr/lib/wine/wine
#                                         for 32-bit programs, .../wine64 for 64-bit ones);
#                                         the program's exit code is passed through
#   wine-run.sh --probe LOADER            one line saying how programs of that loader
#                                         run here, or why they cannot (then exit 1)
#   wine-run.sh --init LOADER             creates the prefix now (wine-setup.sh does)
#
# Wine's 32-bit loader is itself a 32-bit Linux program. Where the kernel runs
# 32-bit code, it runs directly. Where it does not, it runs under a user-mode
# qemu-i386 (wine-setup.sh caches one), registered as the interpreter of i386
# programs in a private binfmt_misc inside a user and mount namespace (Linux
# 6.7 and later give each user namespace its own): nothing changes for the
# rest of the machine. The prefix is a WoW64 one, so wineserver and Wine's
# services stay 64-bit and native; only the 32-bit program is emulated.
#
# Environment (all optional): ZQ_WINE_CACHE (default
# ${XDG_CACHE_HOME:-$HOME/.cache}/zq_anm-wine), ZQ_WINE_PREFIX (default
# $ZQ_WINE_CACHE/prefix), ZQ_QEMU_I386 (default the one wine-setup.sh cached),
# WINEDEBUG (default -all).
set -u

cache=${ZQ_WINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zq_anm-wine}
export WINEPREFIX=${ZQ_WINE_PREFIX:-$cache/prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEARCH DISPLAY WAYLAND_DISPLAY
trapfix=$cache/trapfix
setup_hint="run 'bash tools/ensure-packages.sh all' (it installs wine, wine64 and wine32:i386 and prepares the emulator)"

fail() {
    echo "wine-run.sh: $*" >&2
    exit 125
}

# The ELF class of a program: 1 for 32-bit, 2 for 64-bit.
elf_class() { od -An -tu1 -j4 -N1 "$1" 2>/dev/null | tr -d ' '; }

runs_natively() { "$1" --version >/dev/null 2>&1; }

find_qemu() {
    local q
    for q in "${ZQ_QEMU_I386:-}" "$cache/qemu-i386"; do
        [ -n "$q" ] && [ -x "$q" ] && { echo "$q"; return 0; }
    done
    return 1
}

qemu_version() { "$1" --version 2>/dev/null | sed -n '1s/.*version \([0-9][0-9.]*\).*/\1/p'; }

# The 64-bit loader beside a loader, which makes the WoW64 prefix.
loader64_of() {
    local loader=$1
    if [ "$(elf_class "$loader")" = 2 ]; then echo "$loader"; else echo "$(dirname "$loader")/wine64"; fi
}

prefix_ready() { # prefix_ready LOADER
    [ -f "$WINEPREFIX/.zq-ready" ] && [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] || return 1
    [ "$(elf_class "$1")" = 2 ] || [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]
}

# Starts wineserver and Wine's services detached from our output: a caller
# reading our output through a pipe (CTest) would otherwise wait until they
# exit, seconds after the program.
start_wine() { # start_wine LOADER
    local loader64 server
    loader64=$(loader64_of "$1")
    server=$(dirname "$loader64")/wineserver
    "$server" -p3 </dev/null >/dev/null 2>&1
    "$loader64" cmd.exe /c exit 0 </dev/null >/dev/null 2>&1
}

init_prefix() { # init_prefix LOADER
    local loader=$1 loader64 log
    loader64=$(loader64_of "$loader")
    mkdir -p "$(dirname "$WINEPREFIX")" || return 1
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if ! prefix_ready "$loader"; then
        echo "wine-run.sh: creating the Wine prefix $WINEPREFIX (once, about half a minute)" >&2
        rm -rf "$WINEPREFIX"
        log=$WINEPREFIX.log
        # wine64's wineboot makes a WoW64 prefix; its 32-bit half is set up by
        # 32-bit programs, emulated where the kernel runs no 32-bit code.
        "$loader64" wineboot --init </dev/null >"$log" 2>&1
        "$(dirname "$loader64")/wineserver" -w
        if ! [ -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ] ||
           { [ "$(elf_class "$loader")" = 1 ] && ! [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; }; then
            echo "wine-run.sh: wineboot could not create the prefix, see $log" >&2
            flock -u 9
            return 1
        fi
        touch "$WINEPREFIX/.zq-ready"
    fi
    flock -u 9
}

# What runs inside the private namespace, or directly: ACTION LOADER [ARGS...]
act() {
    local action=$1 loader=$2
    shift 2
    case "$action" in
        init) init_prefix "$loader" ;;
        check) "$loader" --version >/dev/null 2>&1 && init_prefix "$loader" ;;
        run)
            prefix_ready "$loader" || init_prefix "$loader" || exit 125
            start_wine "$loader"
            exec "$loader" "$@" ;;
    esac
}

# Runs "$0 --in-namespace QEMU ACTION LOADER [ARGS...]" in a new user and
# mount namespace. An ordinary user can map only itself, as the namespace's
# root (which mounting needs). Root maps every user and group to itself, from
# outside, which only a process of the parent namespace may do: with root
# alone mapped it would lose its rights over other users' files, such as a
# build folder that an ordinary user made in the same checkout.
in_namespace() {
    if [ "$(id -u)" != 0 ]; then
        unshare --user --map-root-user --mount -- "$0" --in-namespace "$@"
        return
    fi
    local child own tries=0
    own=$(readlink /proc/self/ns/user)
    # An explicit redirection keeps the caller's standard input for the child.
    unshare --user --mount -- "$0" --await-map "$@" 0<&0 &
    child=$!
    while [ "$(readlink "/proc/$child/ns/user" 2>/dev/null)" = "$own" ] && [ $((tries += 1)) -le 1000 ]; do
        sleep 0.01
    done
    if ! { echo "0 0 4294967295" >"/proc/$child/uid_map" && echo "0 0 4294967295" >"/proc/$child/gid_map"; } 2>/dev/null; then
        kill "$child" 2>/dev/null
        wait "$child"
        fail "cannot map the users of the private namespace"
    fi
    wait "$child"
}

if [ "${1:-}" = --await-map ]; then
    # Root's child: unmapped, it started without capabilities. Once the parent
    # has written the maps it is root here, and starting afresh gives it the
    # namespace's capabilities.
    shift
    tries=0
    until read -r _ </proc/self/uid_map; do
        [ $((tries += 1)) -le 1000 ] || fail "the private namespace's users were never mapped"
        sleep 0.01
    done
    exec "$0" --in-namespace "$@"
fi

if [ "${1:-}" = --in-namespace ]; then
    # Called by ourselves through unshare: register qemu for i386 programs in
    # this namespace's own binfmt_misc. The pattern and mask are those of
    # Debian's qemu-user-binfmt (executables and shared objects); F makes the
    # kernel open the interpreter now, so it works whatever the mounts.
    qemu=$2
    shift 2
    mount -t binfmt_misc none /proc/sys/fs/binfmt_misc 2>/dev/null ||
        fail "cannot mount a private binfmt_misc (needs Linux 6.7 or later)"
    printf ':zq-i386:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:%s:F' \
        "$qemu" >/proc/sys/fs/binfmt_misc/register ||
        fail "cannot register qemu-i386 in the private binfmt_misc"
    act "$@"
    exit $?
fi

case "${1:-}" in
    --probe) action=check; [ $# -eq 2 ] || fail "usage: wine-run.sh --probe LOADER" ;;
    --init) action=init; [ $# -eq 2 ] || fail "usage: wine-run.sh --init LOADER" ;;
    -*|'') fail "usage: wine-run.sh LOADER PROGRAM [ARGS...]" ;;
    *) action=run; [ $# -ge 2 ] || fail "usage: wine-run.sh LOADER PROGRAM [ARGS...]" ;;
esac
[ "$action" = run ] || shift
loader=$1
shift

say() { [ "$action" = check ] && echo "$*"; return 0; }
cannot() {
    [ "$action" = check ] || fail "$*"
    echo "$*"
    exit 1
}

[ -x "$loader" ] || cannot "no Wine loader $loader: $setup_hint"
[ -x "$(loader64_of "$loader")" ] || cannot "no 64-bit Wine loader $(loader64_of "$loader"): $setup_hint"
wine_version=$("$(loader64_of "$loader")" --version 2>/dev/null)

if [ "$(elf_class "$loader")" != 1 ] || runs_natively "$loader"; then
    act "$action" "$loader" "$@" || cannot "Wine cannot create its prefix in $WINEPREFIX (see $WINEPREFIX.log)"
    say "natively ($wine_version)"
    exit 0
fi

# A 32-bit loader on a kernel that runs no 32-bit code: emulate it.
qemu=$(find_qemu) ||
    cannot "this kernel runs no 32-bit programs and no qemu-i386 is prepared: $setup_hint"
version=$(qemu_version "$qemu")
[ "${version%%.*}" -ge 8 ] 2>/dev/null ||
    cannot "$qemu is version ${version:-unknown}; 8 or later is needed (older ones spend a minute starting each 32-bit Wine process): $setup_hint"
command -v unshare >/dev/null || cannot "unshare (util-linux) is needed to emulate 32-bit programs"
# The shim that gives Wine the right fault codes under qemu; $LIB is expanded
# by each process's own loader, so 64-bit processes get the empty 64-bit build.
if [ -f "$trapfix/lib/i386-linux-gnu/zq-trapfix.so" ] && [ -f "$trapfix/lib/x86_64-linux-gnu/zq-trapfix.so" ] &&
   [[ "$trapfix" != *[[:space:]:]* ]]; then
    export LD_PRELOAD="$trapfix/\$LIB/zq-trapfix.so${LD_PRELOAD:+ $LD_PRELOAD}"
fi
if [ "$action" = run ]; then
    in_namespace "$qemu" run "$loader" "$@"
    exit $?
fi
in_namespace "$qemu" "$action" "$loader" ||
    cannot "the 32-bit Wine loader does not start under $qemu in a private namespace (needs Linux 6.7 or later with unprivileged user namespaces), or the prefix cannot be made (see $WINEPREFIX.log)"
say "emulated by qemu-i386 $version in a private namespace, as this kernel runs no 32-bit code ($wine_version)"
