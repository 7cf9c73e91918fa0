#!/usr/bin/env bash
# Root writing an index file into a folder that belongs to another user, as
# when root runs the tests in a checkout an ordinary user built before. The
# Windows tool runs under Wine, which may itself run in a private user
# namespace: root must keep its rights over other users' files in there too.
#
#   users_folder_case.sh SCRATCH MANIFEST RUNNER... TOOL
#
# Exits 77 (skipped) when not run by root. Nothing is written outside SCRATCH.
set -euo pipefail
scratch=$1 manifest=$2
shift 2

[ "$(id -u)" -eq 0 ] || { echo "skipped: only root may write into another user's folder"; exit 77; }
owner=$(id -u nobody 2>/dev/null || echo 65534)
rm -rf "$scratch"
mkdir -p "$scratch/users"
cp "$manifest" "$scratch/frames.txt"
chown "$owner:$owner" "$scratch/users"
chmod 755 "$scratch/users"
if ! (cd "$scratch" && "$@" index build frames.txt -o users/out.idx); then
    echo "FAILED: root could not write into a folder of user $owner"
    exit 1
fi
[ -s "$scratch/users/out.idx" ] || { echo "FAILED: users/out.idx is missing or empty"; exit 1; }
echo "root wrote users/out.idx in a folder of user $owner"
