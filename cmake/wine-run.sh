#!/bin/sh
# Runs a Windows program under Wine, quietly, in a Wine prefix of the
# project's own (made on first use).   wine-run.sh win32|win64 PROGRAM [ARGS...]
arch=$1
shift
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
case "$arch" in
    win32)
        export WINEARCH=win32
        export WINEPREFIX="${ZQ_WINEPREFIX_WIN32:-$HOME/.wine-zq_anm-win32}"
        exec wine "$@" ;;
    win64)
        export WINEPREFIX="${ZQ_WINEPREFIX_WIN64:-$HOME/.wine-zq_anm-win64}"
        exec /usr/lib/wine/wine64 "$@" ;;
    *)
        echo "wine-run.sh: first argument must be win32 or win64" >&2
        exit 2 ;;
esac
