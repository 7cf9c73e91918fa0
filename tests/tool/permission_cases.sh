#!/usr/bin/env bash
# Replacing a file that belongs to someone else, or that its owner made
# read-only: zqcourse must do what the shell's ">" would do.
#
#   permission_cases.sh TOOL MANIFEST SCRATCH CASE
#
# CASE read_only_refused: an ordinary user's own read-only file is refused,
#   and root writes it (as "sed -i" does);
# CASE owner_and_group_kept: root replacing a user's file leaves it theirs;
# CASE others_file_refused: an ordinary user may not replace root's file,
#   even in a folder anyone may write;
# CASE owner_not_kept_refused: nor root's file that anyone may write, whose
#   owner a replacement could not keep: refused with the reason and what to
#   do, the file untouched.
# "An ordinary user" is this user when it is not root. Run as root, the tool
# runs as an unused numeric user (setpriv) on copies in SCRATCH, which that
# user must be able to reach. A case that cannot run exits 77 (skipped) and
# says why. Nothing is written outside SCRATCH.
set -euo pipefail
tool=$1 manifest=$2 scratch=$3 case=$4

skip() { echo "skipped: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cp "$manifest" "$scratch/frames.txt"
root=false
[ "$(id -u)" -eq 0 ] && root=true

# as_user COMMAND...: runs as the ordinary user, from the scratch folder.
user_id=""
if $root; then
    command -v setpriv >/dev/null || skip "setpriv (util-linux) is missing"
    for candidate in $(seq 46000 46100); do
        if ! getent passwd "$candidate" >/dev/null && ! getent group "$candidate" >/dev/null; then
            user_id=$candidate
            break
        fi
    done
    [ -n "$user_id" ] || skip "no unused user id between 46000 and 46100"
    chmod 755 "$scratch"
    if ! setpriv --reuid="$user_id" --regid="$user_id" --clear-groups test -x "$scratch"; then
        skip "user $user_id cannot reach $scratch (a folder above it is private)"
    fi
    cp "$tool" "$scratch/zqcourse"
    chmod 755 "$scratch/zqcourse"
    chmod 644 "$scratch/frames.txt"
fi
as_user() {
    if $root; then
        (cd "$scratch" && setpriv --reuid="$user_id" --regid="$user_id" --clear-groups "$@")
    else
        (cd "$scratch" && "$@")
    fi
}
user_tool() { if $root; then echo ./zqcourse; else echo "$tool"; fi; }
same() { cmp -s "$1" "$2"; }

case $case in
read_only_refused)
    mkdir "$scratch/own"
    printf old > "$scratch/own/out.idx"
    chmod 444 "$scratch/own/out.idx"
    if $root; then
        chown -R "$user_id:$user_id" "$scratch/own"
    fi
    status=0
    as_user "$(user_tool)" index build frames.txt -o own/out.idx 2>"$scratch/err.txt" || status=$?
    [ "$status" -eq 1 ] || fail "exit $status, not 1: $(cat "$scratch/err.txt")"
    grep -q "cannot write own/out.idx: Permission denied" "$scratch/err.txt" ||
        fail "no refusal: $(cat "$scratch/err.txt")"
    [ "$(cat "$scratch/own/out.idx")" = old ] || fail "the read-only file changed"
    [ "$(ls -A "$scratch/own")" = out.idx ] || fail "left behind: $(ls -A "$scratch/own")"
    if $root; then
        (cd "$scratch" && "$tool" index build frames.txt -o own/out.idx) ||
            fail "root could not write the read-only file"
        [ "$(stat -c %a:%u "$scratch/own/out.idx")" = "444:$user_id" ] ||
            fail "root's write changed the file to $(stat -c %a:%u "$scratch/own/out.idx")"
    fi
    ;;
owner_and_group_kept)
    $root || skip "only root can replace a file of another user"
    printf old > "$scratch/f.idx"
    chown "$user_id:$user_id" "$scratch/f.idx"
    chmod 640 "$scratch/f.idx"
    (cd "$scratch" && "$tool" index build frames.txt -o f.idx) || fail "root could not write f.idx"
    [ "$(stat -c %u:%g:%a "$scratch/f.idx")" = "$user_id:$user_id:640" ] ||
        fail "f.idx is now $(stat -c %u:%g:%a "$scratch/f.idx"), not $user_id:$user_id:640"
    as_user test -w f.idx || fail "the user can no longer write f.idx"
    ;;
others_file_refused)
    $root || skip "only root can make a file of another user"
    mkdir "$scratch/shared"
    chmod 777 "$scratch/shared"
    printf old > "$scratch/shared/root.idx"
    chmod 644 "$scratch/shared/root.idx"
    status=0
    as_user ./zqcourse index build frames.txt -o shared/root.idx 2>"$scratch/err.txt" || status=$?
    [ "$status" -eq 1 ] || fail "exit $status, not 1: $(cat "$scratch/err.txt")"
    grep -q "Permission denied" "$scratch/err.txt" || fail "no refusal: $(cat "$scratch/err.txt")"
    [ "$(cat "$scratch/shared/root.idx")" = old ] || fail "root's file changed"
    [ "$(stat -c %u "$scratch/shared/root.idx")" = 0 ] || fail "root's file changed owner"
    [ "$(ls -A "$scratch/shared")" = root.idx ] || fail "left behind: $(ls -A "$scratch/shared")"
    ;;
owner_not_kept_refused)
    $root || skip "only root can make a file of another user"
    mkdir "$scratch/shared"
    chmod 777 "$scratch/shared"
    printf old > "$scratch/shared/root.idx"
    chmod 666 "$scratch/shared/root.idx"
    status=0
    as_user ./zqcourse index build frames.txt -o shared/root.idx 2>"$scratch/err.txt" || status=$?
    [ "$status" -eq 1 ] || fail "exit $status, not 1: $(cat "$scratch/err.txt")"
    grep -q "cannot write shared/root.idx: it belongs to user 0 and group 0, .*write it as its owner, or to another file" \
        "$scratch/err.txt" || fail "not the reason: $(cat "$scratch/err.txt")"
    grep -q "temporary" "$scratch/err.txt" && fail "blames the temporary file: $(cat "$scratch/err.txt")"
    [ "$(cat "$scratch/shared/root.idx")" = old ] || fail "root's file changed"
    [ "$(stat -c %u "$scratch/shared/root.idx")" = 0 ] || fail "root's file changed owner"
    [ "$(ls -A "$scratch/shared")" = root.idx ] || fail "left behind: $(ls -A "$scratch/shared")"
    ;;
*)
    fail "no such case: $case"
    ;;
esac
rm -rf "$scratch"
echo "passed: $case"
