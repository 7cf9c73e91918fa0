#!/usr/bin/env bash
# Checks a release preset from clean and judges the bytes it ships.
#
# Builds the preset twice: once with the workflow command of docs/releases.md,
# once from a copy of the sources at a long path with spaces and Latin-1
# letters (so every run proves that a checkout there builds, and builds the
# same bytes), and requires the same bytes for the module, the tool and the
# archive. Then checks the archive's file list against release/PRESET.files and the shipped
# files themselves (version resource, PE header, stripped module with a debug
# link, exports and imports, no test-only code), unpacks it into a folder
# whose name holds spaces and Latin-1 letters, and there runs on the shipped
# module what the test presets run on their own builds: the behaviour suite
# and the module file checks, the golden catalogue listing and the
# call-sequence corpus, all through the module file (the Windows module under
# Wine); then builds the consumer project against the unpacked tree and runs
# it.
#
#   tests/release/check-release.sh release-win32|release-linux
#
# The test programs come from the preset that builds them for the same
# system (native, win32), configured and built here if need be.
# Last before the consumer, the released tool's own check of the module
# (zqcourse verify) runs on the shipped module and on a copy with one title
# byte changed, which it must refuse.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=${1:?usage: tests/release/check-release.sh release-win32|release-linux}
expected=tests/release/$preset.files
[ -f "$expected" ] || { echo "check-release: no expected layout $expected" >&2; exit 2; }
first=build/$preset
again=build/$preset-again
scratch=build/$preset-check
fail() { echo "check-release: $*" >&2; exit 1; }
stage_started=$SECONDS

rm -rf "$first" "$again" "$scratch"
mkdir -p "$scratch"
start=$SECONDS
cmake --workflow --preset "$preset" >"$scratch/first.log" 2>&1 ||
    { cat "$scratch/first.log"; fail "the $preset workflow failed"; }
echo "-- first build ($first): $((SECONDS - start)) s"

# The copy: the files of the checkout as they are now (committed or not),
# without its builds, dated by the same commit as the first build.
copy="$again/Proyectos de clase con espacios/Año 2026 - Hidráulica básica/módulo del curso (señal)/zq_anm"
mkdir -p "$copy"
tar --exclude=./build --exclude=./.git -cf - . | tar -xf - -C "$copy"
epoch=$(sed -n 's/^set(CPACK_ZQ_SOURCE_DATE_EPOCH "\(.*\)")$/\1/p' "$first/CPackConfig.cmake")
[ -n "$epoch" ] || fail "$first/CPackConfig.cmake names no archive date"
second=$copy/build/$preset
start=$SECONDS
(cd "$copy" && SOURCE_DATE_EPOCH=$epoch cmake --workflow --preset "$preset") \
    >"$scratch/second.log" 2>&1 ||
    { cat "$scratch/second.log"; fail "the second build of $preset (in $copy) failed"; }
echo "-- second build, from a copy at a path of $((${#PWD} + 1 + ${#copy})) characters: $((SECONDS - start)) s"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/CMakeCache.txt")
if [ "$preset" = release-win32 ]; then
    top=zq_anm-$version-win32
    archive=$top.zip
    shipped=(bin/zq_anm.dll bin/zqcourse.exe)
else
    top=zq_anm-$version-Linux
    archive=$top.tar.gz
    shipped=(bin/libzq_anm.so.$version bin/zqcourse)
fi
for file in "${shipped[@]}" "$archive"; do
    [ -f "$first/$file" ] || fail "$first/$file was not made"
    cmp "$first/$file" "$second/$file" || fail "$file differs between the two builds"
done
echo "-- same bytes from both builds: ${shipped[*]} $archive ($(stat -c %s "$first/$archive") bytes)"
rm -rf "$again"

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

# Unpacked where a user might: a folder name with spaces and Latin-1 letters.
unpacked="$PWD/$scratch/Año de señales"
mkdir -p "$unpacked"
if [ "$preset" = release-win32 ]; then
    unzip -q "$first/$archive" -d "$unpacked"
else
    tar -xzf "$first/$archive" -C "$unpacked"
fi
tree=$unpacked/$top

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
debug_sections=$($objdump -h "$module.debug")
grep -q "\.debug_info" <<<"$debug_sections" || fail "$module.debug holds no debug information"
cmake -DMODULE="$module" -DWINDOWS=$windows -DOBJDUMP=$objdump -DNM=$nm \
    -P tests/check_module_file.cmake
# The shipped module holds no test-only code: read from the symbol table the
# stripped file no longer has, which its debug information keeps.
cmake -DFILE="$module.debug" -DNM=$nm -DWORK="$scratch/no_test_code" -P tests/check_no_test_code.cmake

# The test programs, from the preset that builds them for this system; they
# judge the module that ZQ_ANM_MODULE_UNDER_TEST names. Windows programs run
# under Wine through the project's runner and take Windows paths (drive Z:
# is the Linux root in every Wine prefix).
if [ "$preset" = release-win32 ]; then
    tests_preset=win32
    loader=$(sed -n 's/^ZQ_WINE32_LOADER:FILEPATH=//p' "$first/CMakeCache.txt")
    runner=$PWD/tools/wine/wine-run.sh
    run() { "$runner" "$loader" "$@"; }
    host_path() { local path=$1; echo "Z:${path//\//\\}"; }
    exe=.exe
else
    tests_preset=native
    run() { "$@"; }
    host_path() { echo "$1"; }
    exe=""
fi
tests_build=build/$tests_preset
test_programs=(zq_anm_module_tests zq_anm_module_file_tests zq_catalogue_listing
               zq_replay_call_sequence_module_file)
start=$SECONDS
{ [ -f "$tests_build/CMakeCache.txt" ] || cmake --preset "$tests_preset"; } >"$scratch/tests-build.log" 2>&1 &&
    cmake --build "$tests_build" --target "${test_programs[@]}" >>"$scratch/tests-build.log" 2>&1 ||
    { cat "$scratch/tests-build.log"; fail "cannot build the test programs in $tests_build"; }
bin=$PWD/$tests_build/bin
export ZQ_ANM_MODULE_UNDER_TEST ZQ_GOLDEN_DIR ZQ_GOLDEN_LISTING
ZQ_ANM_MODULE_UNDER_TEST=$(host_path "$module")
ZQ_GOLDEN_DIR=$(host_path "$PWD/tests/golden")
ZQ_GOLDEN_LISTING=$(host_path "$PWD/tests/golden/catalogue.txt")
suite() { # suite LOG "WHAT" PROGRAM ARGS...: runs one suite on the shipped module
    local log=$scratch/$1.log what=$2
    shift 2
    (cd "$scratch" && run "$@") >"$log" 2>&1 ||
        { cat "$log"; fail "$what fails on the shipped module $module"; }
    echo "-- $what: passed on the shipped module"
}
suite behaviour "the behaviour suite" "$bin/zq_anm_module_tests$exe"
suite module_file "the module file checks" "$bin/zq_anm_module_file_tests$exe"
suite listing "the golden catalogue listing" "$bin/zq_catalogue_listing$exe" --module-file \
    --compare "$(host_path "$PWD/tests/golden/catalogue.txt")"
suite call_sequence "the call-sequence corpus" "$bin/zq_replay_call_sequence_module_file$exe" \
    "$(host_path "$PWD/fuzz/corpus/call_sequence")"
unset ZQ_ANM_MODULE_UNDER_TEST ZQ_GOLDEN_DIR ZQ_GOLDEN_LISTING
echo "-- the suites on the shipped module: $((SECONDS - start)) s"

# The released tool compares what a module answers with the catalogue
# listing of this release: the shipped module passes, and a copy with one
# byte of a title changed fails with exit status 1.
tool=$tree/bin/zqcourse$exe
(cd "$scratch" && run "$tool" verify --module "$(host_path "$module")") >"$scratch/verify.log" 2>&1 ||
    { cat "$scratch/verify.log"; fail "zqcourse verify refuses the shipped module"; }
altered=$PWD/$scratch/altered/$(basename "$module")
mkdir -p "$(dirname "$altered")"
cp "$module" "$altered"
title=$(sed -n 's/^title 2 [0-9]* "\([^"\\]*\)" .*/\1/p' tests/golden/catalogue.txt | head -n 1)
offset=$(grep -obUaF -- "$title" "$altered" | head -n 1 | cut -d: -f1)
[ -n "$offset" ] || fail "the title \"$title\" is not in $module"
printf '#' | dd of="$altered" bs=1 seek=$((offset + ${#title} - 1)) conv=notrunc status=none
status=0
(cd "$scratch" && run "$tool" verify --module "$(host_path "$altered")") >"$scratch/verify-altered.log" 2>&1 ||
    status=$?
[ "$status" = 1 ] ||
    { cat "$scratch/verify-altered.log"; fail "zqcourse verify exits $status, not 1, on a module with a title changed"; }
echo "-- zqcourse verify passes the shipped module and refuses one with a title changed"

# The consumer against the unpacked archive, its Windows programs run under
# Wine through the project's runner, with the loader the build was set up for.
toolchain="" emulator=""
if [ "$preset" = release-win32 ]; then
    toolchain=$PWD/cmake/i686-w64-mingw32.cmake
    emulator="$PWD/tools/wine/wine-run.sh|$loader"
fi
cmake -DWORK="$PWD/$scratch/consumer" -DPREFIX="$tree" -DTOOLCHAIN="$toolchain" \
    -DEMULATOR="$emulator" \
    -P tests/consumer/run_consumer.cmake >"$scratch/consumer.log" 2>&1 ||
    { cat "$scratch/consumer.log"; fail "the consumer failed against the unpacked $archive"; }
echo "-- the consumer links and runs against the unpacked $archive"
rm -rf "$scratch"
echo "== $preset: reproducible, complete and usable; the shipped module passes the suites ($((SECONDS - stage_started)) s)"
