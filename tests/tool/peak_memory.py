#!/usr/bin/env python3
"""Runs a command and bounds the memory it keeps resident.

    peak_memory.py LIMIT_MB COMMAND [ARGS...]

The command inherits standard input, output and error, and its exit status
is passed on. When the largest resident set of the command or of any process
it started and waited for (under Wine: the emulator, the Wine loader and the
program in it) went over LIMIT_MB megabytes, that is said on standard error
and the exit status is 125 instead. For runs under an emulator, where an
address space limit (ulimit -v) would count the emulator's own reservations.
"""
import resource
import subprocess
import sys


def main() -> int:
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    limit_mb = int(sys.argv[1])
    status = subprocess.run(sys.argv[2:], check=False).returncode
    # Linux gives the largest resident set among the waited-for children in KiB.
    peak_kib = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    if peak_kib > limit_mb * 1024:
        print(f"peak_memory.py: the run kept {peak_kib // 1024} MB resident, over its bound of "
              f"{limit_mb} MB (it exited {status})", file=sys.stderr)
        return 125
    return status if status >= 0 else 128 - status


if __name__ == "__main__":
    sys.exit(main())
