#!/bin/sh
# Runs a 32-bit Windows program under Wine, quietly, in the project's own Wine
# prefix (made on first use).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32
export WINEPREFIX="${ZQ_WINEPREFIX:-$HOME/.wine-zq_anm-win32}"
exec wine "$@"
