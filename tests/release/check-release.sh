#!/usr/bin/env bash
# Checks a release preset from clean: builds it twice, in two build folders
# at two different times (the first with the README's workflow command), and
# requires the same bytes for the module, the tool and the archive. Then
# checks the archive's file list against release/PRESET.files, the shipped
# files themselves (version resource, PE header, stripped module with a debug
# link, exports and imports), and builds the consumer project against the
# unpacked archive and runs it.
#                           tests/release/check-release.sh release-win32|release-linux
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=${1:?usage: tests/release/check-release.sh release-win32|release-linux}
expected=tests/release/$preset.files
[ -f "$expected" ] || { echo "check-release: no expected layout $expected" >&2; exit 2; }
first=build/$preset
second=build/$preset-again
scratch=build/$preset-check
fail() { echo "check-release: $*" >&2; exit 1; }

rm -rf "$first" "$second" "$scratch"
mkdir -p "$scratch"
start=$SECONDS
cmake --workflow --preset "$preset" >"$scratch/first.log" 2>&1 ||
    { cat "$scratch/first.log"; fail "the $preset workflow failed"; }
echo "-- first build ($first): $((SECONDS - start)) s"
start=$SECONDS
{ cmake --preset "$preset" -B "$second" &&
  cmake --build "$second" --target zq_anm zqcourse --parallel 2 &&
  (cd "$second" && cpack); } >"$scratch/second.log" 2>&1 ||
    { cat "$scratch/second.log"; fail "the second build of $preset failed"; }
echo "-- second build ($second): $((SECONDS - start)) s"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/CMakeCache.txt")
if [ "$preset" = release-win32 ]; then
    top=zq_anm-$version-win32
    archive=$top.zip
    shipped=(bin/zq_anm.dll bin/zqcourse.exe)
    binary_dir=bin
else
    top=zq_anm-$version-Linux
    archive=$top.tar.gz
    shipped=(bin/libzq_anm.so.$version bin/zqcourse)
    binary_dir=lib
fi
for file in "${shipped[@]}" "$archive"; do
    [ -f "$first/$file" ] || fail "$first/$file was not made"
    cmp "$first/$file" "$second/$file" || fail "$file differs between the two builds"
done
echo "-- same bytes from both builds: ${shipped[*]} $archive ($(stat -c %s "$first/$archive") bytes)"

# The archive's layout: one top folder, exactly the expected files.
if [ "$preset" = release-win32 ]; then
    unzip -Z1 "$first/$archive" >"$scratch/listing"
else
    tar -tvzf "$first/$archive" | awk '$1 !~ /^d/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' \
        >"$scratch/listing"
fi
sed "s|^|$top/|" "$expected" | sort >"$scratch/expected"
sort "$scratch/listing" | diff -u "$scratch/expected" - ||
    fail "$archive does not hold the expected files (- expected, + found)"
echo "-- $archive holds the expected $(wc -l <"$expected") files"

mkdir -p "$scratch/unpacked"
if [ "$preset" = release-win32 ]; then
    unzip -q "$first/$archive" -d "$scratch/unpacked"
else
    tar -xzf "$first/$archive" -C "$scratch/unpacked"
fi
tree=$scratch/unpacked/$top

# The shipped module: stripped, its debug information beside it and named by
# the debug link, still the six exports and system DLLs only.
if [ "$preset" = release-win32 ]; then
    objdump=i686-w64-mingw32-objdump
    module=$tree/bin/zq_anm.dll
    for file in zq_anm.dll zqcourse.exe; do
        cmake -DFILE="$tree/bin/$file" -DOBJDUMP=$objdump -DVERSION="$version" -DNAME=$file \
            -P tests/check_version_resource.cmake
    done
    header=$($objdump -p "$module")
    for field in MajorOSystemVersion MajorSubsystemVersion; do
        grep -Eq "^$field[[:space:]]+5$" <<<"$header" || fail "$field of zq_anm.dll is not 5"
    done
    for field in MinorOSystemVersion MinorSubsystemVersion; do
        grep -Eq "^$field[[:space:]]+1$" <<<"$header" || fail "$field of zq_anm.dll is not 1"
    done
    grep -q "^Time/Date.*1970" <<<"$header" || fail "zq_anm.dll carries a link time"
    windows=ON
    nm=i686-w64-mingw32-nm
else
    objdump=objdump
    module=$tree/lib/libzq_anm.so.$version
    soname=$(readelf -d "$module" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ "$soname" = "libzq_anm.so.${version%%.*}" ] || fail "the library's SONAME is $soname"
    windows=OFF
    nm=nm
fi
sections=$($objdump -h "$module")
grep -q "\.gnu_debuglink" <<<"$sections" || fail "$module has no debug link"
! grep -q "\.debug_info" <<<"$sections" || fail "$module is not stripped"
$objdump -h "$module.debug" | grep -q "\.debug_info" || fail "$module.debug holds no debug information"
cmake -DMODULE="$module" -DWINDOWS=$windows -DOBJDUMP=$objdump -DNM=$nm \
    -P tests/check_module_file.cmake

# The consumer against the unpacked archive, its Windows programs run under
# Wine through the project's runner, with the loader the build was set up for.
toolchain="" emulator=""
if [ "$preset" = release-win32 ]; then
    toolchain=$PWD/cmake/i686-w64-mingw32.cmake
    loader=$(sed -n 's/^ZQ_WINE32_LOADER:FILEPATH=//p' "$first/CMakeCache.txt")
    emulator="$PWD/tools/wine/wine-run.sh|$loader"
fi
cmake -DWORK="$PWD/$scratch/consumer" -DPREFIX="$PWD/$tree" -DTOOLCHAIN="$toolchain" \
    -DEMULATOR="$emulator" \
    -P tests/consumer/run_consumer.cmake >"$scratch/consumer.log" 2>&1 ||
    { cat "$scratch/consumer.log"; fail "the consumer failed against the unpacked $archive"; }
echo "-- the consumer links and runs against the unpacked $archive"
rm -rf "$second" "$scratch"
echo "== $preset: reproducible, complete and usable"
