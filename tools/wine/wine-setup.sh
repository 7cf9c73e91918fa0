#!/usr/bin/env bash
# Prepares what wine-run.sh needs to run 32-bit Windows programs; quick when
# done before (tools/ensure-packages.sh runs it every time).   wine-setup.sh
#
# Where the kernel runs 32-bit code, that is only the Wine prefix. Elsewhere
# it also caches a user-mode qemu-i386 of version 8 or later (Debian 12's own
# 7.2 spends about a minute starting each 32-bit Wine process: it ignores the
# address hints of Wine's start-up reservation): Debian's qemu-user from the
# configured suites if they have one that new, else from <codename>-backports,
# fetched with a private apt configuration in the cache folder, so the
# machine's apt sources stay as they are. Only the static qemu-i386 is kept.
# It then builds the fault-code shim (trapfix.c) and creates the prefix.
#
# Environment (all optional): ZQ_WINE_CACHE, ZQ_WINE_PREFIX (see wine-run.sh),
# ZQ_WINE32_LOADER (default /usr/lib/wine/wine), ZQ_DEBIAN_MIRROR (default the
# machine's own Debian archive), ZQ_BACKPORTS (default <codename>-backports).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${ZQ_WINE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zq_anm-wine}
loader=${ZQ_WINE32_LOADER:-/usr/lib/wine/wine}
started=$SECONDS
mkdir -p "$cache"

qemu_major() { "$1" --version 2>/dev/null | sed -n '1s/.*version \([0-9]*\).*/\1/p'; }

# The machine's own Debian archive, as its apt sources name it.
system_mirror() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)[[:space:]]*$/\1/p' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\{0,1\}\([^[:space:]]*\/debian\)[[:space:]].*/\2/p' "$f"
    done
    return 0
}

# Fetches Debian's qemu-user package into $1 and says whether it did.
download_qemu_user() {
    local into=$1 candidate major
    candidate=$(apt-cache policy qemu-user 2>/dev/null | awk '/Candidate:/ {print $2}')
    major=$(echo "${candidate:-0}" | sed -E 's/^[0-9]+://; s/[^0-9].*//')
    if [ "${major:-0}" -ge 8 ] 2>/dev/null; then
        echo "== downloading qemu-user $candidate"
        (cd "$into" && apt-get -qq -o APT::Sandbox::User="$(id -un)" download qemu-user) && return 0
    fi
    local mirror suite apt
    mirror=${ZQ_DEBIAN_MIRROR:-$(system_mirror | head -n 1)}
    suite=${ZQ_BACKPORTS:-$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")-backports}
    [ -n "$mirror" ] || { echo "no Debian archive in the apt sources; set ZQ_DEBIAN_MIRROR" >&2; return 1; }
    echo "== downloading qemu-user from $suite (apt lists kept apart in $cache/apt)"
    apt=$cache/apt
    mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/sources.list.d"
    echo "deb $mirror $suite main" >"$apt/sources.list"
    local options=(-qq -o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                   -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::Archives=$apt/archives"
                   -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o APT::Sandbox::User="$(id -un)")
    apt-get "${options[@]}" update && (cd "$into" && apt-get "${options[@]}" download "qemu-user/$suite")
}

prepare_qemu() {
    if [ -x "$cache/qemu-i386" ] && [ "$(qemu_major "$cache/qemu-i386")" -ge 8 ] 2>/dev/null; then
        return 0
    fi
    local work=$cache/download
    rm -rf "$work"
    mkdir -p "$work"
    if ! download_qemu_user "$work"; then
        rm -rf "$work"
        echo "cannot fetch qemu-user 8 or later (Debian's <codename>-backports has it);" \
            "32-bit Windows programs cannot run on this kernel without it" >&2
        exit 1
    fi
    dpkg-deb -x "$work"/qemu-user_*.deb "$work/unpacked"
    mv "$work/unpacked/usr/bin/qemu-i386" "$cache/qemu-i386.new"
    mv "$cache/qemu-i386.new" "$cache/qemu-i386"
    rm -rf "$work" "$cache/apt/archives"
    echo "== cached $("$cache/qemu-i386" --version | head -n 1)"
}

build_trapfix() {
    local out=$cache/trapfix/lib
    if [ -f "$out/i386-linux-gnu/zq-trapfix.so" ] && [ -f "$out/x86_64-linux-gnu/zq-trapfix.so" ] &&
       ! [ "$here/trapfix.c" -nt "$out/i386-linux-gnu/zq-trapfix.so" ]; then
        return 0
    fi
    mkdir -p "$out/i386-linux-gnu" "$out/x86_64-linux-gnu"
    gcc -m32 -O2 -fPIC -shared -nostdlib -o "$out/i386-linux-gnu/zq-trapfix.so" "$here/trapfix.c"
    gcc -O2 -fPIC -shared -o "$out/x86_64-linux-gnu/zq-trapfix.so" "$here/trapfix.c"
}

if ! "$loader" --version >/dev/null 2>&1; then
    prepare_qemu
    build_trapfix
fi
if ! how=$("$here/wine-run.sh" --probe "$loader"); then
    echo "32-bit Windows programs cannot run here: $how" >&2
    exit 1
fi
[ $((SECONDS - started)) -lt 2 ] || echo "== Wine ready in $((SECONDS - started)) s; 32-bit Windows programs run under Wine: $how"
