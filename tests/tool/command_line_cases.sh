#!/usr/bin/env bash
# Command lines that CTest's argument lists cannot carry (empty words, bytes
# that are not UTF-8) and runs ended by a signal.
#
#   command_line_cases.sh TOOL MANIFEST SCRATCH CASE [INTERRUPT_LIBRARY]
#
# CASE empty_file_names: an empty word where a file name belongs is a
#   command line the tool cannot act on (exit 2), and nothing is written;
# CASE latin1_arguments: in a Latin-1 locale an argument is read in Latin-1,
#   as the output is written: ñ is the byte 0xF1 in a key, in a file name
#   read and in a file name written;
# CASE interrupted_write: SIGINT, SIGTERM or SIGHUP arriving while the index
#   is put in place (INTERRUPT_LIBRARY, preloaded, sends it) ends the tool by
#   that signal, keeps the old file and leaves no temporary file.
# Nothing is written outside SCRATCH.
set -euo pipefail
tool=$1 manifest=$2 scratch=$3 case=$4 interrupt_library=${5:-}

fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cd "$scratch"
cp "$manifest" frames.txt

# expect STATUS PATTERN COMMAND...: the exit status, and PATTERN on standard error.
expect() {
    local status=$1 pattern=$2 got=0
    shift 2
    "$@" >out.txt 2>err.txt || got=$?
    [ "$got" -eq "$status" ] || fail "$* exited $got, not $status: $(cat err.txt)"
    grep -q -- "$pattern" err.txt || fail "$*: no \"$pattern\" in: $(cat err.txt)"
}

case $case in
empty_file_names)
    expect 2 "INDEXFILE needs a file name" "$tool" frame "" A
    expect 2 "MANIFEST needs a file name" "$tool" index build "" -o empty.idx
    expect 2 "FILE needs a file name" "$tool" index check ""
    expect 2 "^zqcourse index build: -o needs a file name" "$tool" index build frames.txt -o ""
    expect 2 "^zqcourse titles: --module needs a file name" "$tool" titles 2 --module ""
    expect 2 "^zqcourse context: --index needs a file name" "$tool" context 4.1 --index ""
    [ ! -e empty.idx ] || fail "empty.idx was written"
    ;;
latin1_arguments)
    # Only the tool reads the locale's name; the system need not have it.
    export LC_ALL=es_ES.ISO-8859-1 2>/dev/null
    n=$(printf '\361') N=$(printf '\321')  # ñ Ñ
    cp frames.txt "pe${n}a.txt"
    "$tool" index build "pe${n}a.txt" -o "pe${n}a.idx" >out.txt 2>err.txt ||
        fail "index build of a Latin-1 file name: $(cat err.txt)"
    grep -q "wrote pe${n}a.idx: 5 entries" out.txt || fail "unexpected: $(cat out.txt)"
    cmp -s "pe${n}a.idx" <("$tool" index build frames.txt -o - 2>/dev/null) ||
        fail "the index differs from the one of frames.txt"
    "$tool" frame "pe${n}a.idx" "M\\PE${N}A.CMP" >out.txt 2>err.txt ||
        fail "frame with a Latin-1 name: $(cat err.txt)"
    grep -q "M.PE${N}A.CMP  *looked up as M.PE${N}A.CMP  *-5" out.txt ||
        fail "the frame name was not read as Latin-1: $(cat out.txt)"
    ;;
interrupted_write)
    [ -n "$interrupt_library" ] || fail "no interrupt library given"
    for signal in INT TERM HUP; do
        number=$(kill -l "$signal")
        printf old > out.idx
        got=0
        # The loader splits LD_PRELOAD at blanks, and the checkout may lie at
        # a path with spaces: the library is preloaded by its bare name, which
        # the loader looks up along LD_LIBRARY_PATH (split only at colons).
        # AddressSanitizer wants its runtime first among the loaded
        # libraries; the preloaded one only wraps rename.
        env LD_PRELOAD="${interrupt_library##*/}" \
            LD_LIBRARY_PATH="${interrupt_library%/*}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
            ZQ_TEST_SIGNAL="$number" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
            "$tool" index build frames.txt -o out.idx >out.txt 2>err.txt || got=$?
        [ "$got" -eq $((128 + number)) ] ||
            fail "SIG$signal: exit $got, not $((128 + number)): $(cat err.txt)"
        [ "$(cat out.idx)" = old ] || fail "SIG$signal: the old file changed"
        left=$(ls -A | grep -v -x -e frames.txt -e out.idx -e out.txt -e err.txt || true)
        [ -z "$left" ] || fail "SIG$signal left behind: $left"
    done
    ;;
*)
    fail "no such case: $case"
    ;;
esac
cd /
rm -rf "$scratch"
echo "passed: $case"
