#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once: a package
# that is already there is left alone. With "all" it also prepares Wine for
# the Windows test programs (tools/wine/wine-setup.sh; quick once done).
#   ensure-packages.sh [native|all]
set -euo pipefail
want=${1:-all}

native=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
        clang libclang-rt-14-dev valgrind binutils librsvg2-bin zlib1g-dev pkg-config zip
        nlohmann-json3-dev unzip chromium python3)
windows=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64)

packages=("${native[@]}")
case $want in
    native) ;;
    all | packages) packages+=("${windows[@]}") ;;
    *) echo "ensure-packages.sh: no such set: $want (native, all or packages)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "== installing missing packages: ${missing[*]}"
    if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "== enabling the i386 architecture for 32-bit Wine"
        $sudo dpkg --add-architecture i386
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "$want" = all ]; then
    bash "$(dirname "$0")/wine/wine-setup.sh"
fi
