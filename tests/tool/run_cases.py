#!/usr/bin/env python3
"""Runs the course tool's cases, kept as data in tests/tool/cases/*.txt.

    run_cases.py --list PLATFORM FILE
        reads FILE and prints a line NAME<TAB>SETS<TAB>NEEDS for each case
        that runs on PLATFORM (windows or posix), the fixtures it sets and
        needs separated by commas
    run_cases.py --settings SETTINGS --emulator=EMULATOR FILE CASE
        runs one case: exit status 0 when it holds, 1 when it does not
        (saying why), 77 when it does not apply here (saying why)
    run_cases.py --settings SETTINGS --emulator=EMULATOR --must-fail FILE
        runs every case of FILE; each must fail, with a message matching
        its "fails:" line: the checks above are not taken on trust

SETTINGS holds NAME = VALUE lines, the build's paths and facts that the
cases name as %{NAME} (tests/tool/CMakeLists.txt writes it). EMULATOR is
what runs the tool, its words joined by "|": empty natively, Wine's runner
for the Windows builds, valgrind in the memcheck run (tests/memcheck.sh
puts it there). A file the runner cannot read, or a case it cannot carry
out, ends it with exit status 2 and the file and line at fault.

The format of the case files is described in docs/testing.md ("The course
tool's cases").
"""
import fnmatch
import itertools
import os
import re
import resource
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import threading

SKIPPED = 77

# Conditions a case ("only:") or a step ("KEY if CONDITION:") may name. The
# platform is known when the tests are registered; the others only when the
# case runs (the memcheck run puts valgrind before a native build's tool).
PLATFORMS = {"windows", "posix"}
CONDITIONS = PLATFORMS | {"direct", "emulated", "bounded"}

CASE_KEYS = {"only", "sets", "needs", "folder", "fails", "for"}
PREPARATIONS = {"copy", "write", "mkdir", "symlink", "hardlink", "mkfifo", "chmod", "replace"}
RUN_SETTINGS = {"stdin-from", "stdout-to", "terminal", "drain", "env", "locale", "program", "in",
                "seconds", "memory-mb", "file-size-limit"}
EXPECTATIONS = {"exit", "stdout", "stderr", "not-in-output"}
CHECKS = {"same", "absent", "only-files", "is-link", "is-fifo", "mode", "holds"}
# How many words each takes: (least, most), None for no upper bound.
WORD_COUNTS = {
    "sets": (1, None), "needs": (1, None), "only": (1, None), "folder": (1, 1),
    "copy": (2, 2), "write": (2, 2), "mkdir": (1, None), "symlink": (2, 2), "hardlink": (2, 2),
    "mkfifo": (1, 1), "chmod": (2, 2), "replace": (3, 3),
    "stdin-from": (1, 1), "stdout-to": (1, 1), "terminal": (1, 1), "drain": (2, 2),
    "env": (1, 1), "locale": (1, 1), "program": (1, 1), "in": (1, 1), "seconds": (1, 1),
    "memory-mb": (1, 1), "file-size-limit": (1, 1), "exit": (1, None),
    "same": (2, 2), "absent": (1, None), "only-files": (1, None), "is-link": (1, 1),
    "is-fifo": (1, 1), "mode": (2, 2), "holds": (2, 2),
}
PATTERN_KEYS = {"stdout", "stderr", "not-in-output", "fails"}

DEFAULT_LOCALE = "C.UTF-8"
# stdout-to's word for a pipe whose reader has gone.
CLOSED_PIPE = "closed-pipe"
DEFAULT_SECONDS = 300
# valgrind or Wine runs the tool many times slower than it runs natively: a
# run's own bound stays a bound on the tool's own work.
EMULATOR_SLOWDOWN = 5

NAME = re.compile(r"[A-Za-z0-9_.-]+\Z")
LINE = re.compile(r"([a-z-]+)(?: if ([a-z]+))?: (.+)\Z")
SET_LINE = re.compile(r"set: ([a-z0-9_]+) = (.+)\Z")
FOR_VALUE = re.compile(r"([a-z0-9_]+) = (.+)\Z")
VARIABLE = re.compile(r"%\{([^{}]*)\}")
REPEAT = re.compile(r"repeat ([0-9]+) (.+)\Z")


class FormatError(Exception):
    """A case file the runner cannot read, or a case it cannot carry out."""


class CaseFailed(Exception):
    """A case that does not hold: the line of the check, and what it found."""

    def __init__(self, number, message):
        super().__init__(message)
        self.number = number


class Line:
    """A line of a case: KEY[ if CONDITION]: VALUE."""

    def __init__(self, number, key, condition, value):
        self.number, self.key, self.condition, self.value = number, key, condition, value


class Run:
    """A run: line, with the settings and expectations that follow it."""

    def __init__(self, line):
        self.line, self.settings, self.expectations = line, [], []


class Case:
    def __init__(self, name, line):
        self.name, self.line = name, line
        self.only, self.sets, self.needs = [], [], []
        self.folder = "shared"
        self.fails = None
        self.fors = []
        self.steps = []


def split_words(value, where):
    """Words separated by spaces. A word in single quotes may hold spaces or
    be empty (''); %{...} is one word's part however many spaces it holds.
    Nothing else is special: a backslash is a backslash."""
    words, word, started, at = [], "", False, 0
    while at < len(value):
        char = value[at]
        if char == " ":
            if started:
                words.append(word)
            word, started = "", False
            at += 1
        elif char == "'":
            end = value.find("'", at + 1)
            if end < 0:
                raise FormatError(f"{where}: a quote that does not end")
            word += value[at + 1:end]
            started = True
            at = end + 1
        elif value.startswith("%{", at):
            end = value.find("}", at)
            if end < 0:
                raise FormatError(f"{where}: a %{{ that does not end")
            word += value[at:end + 1]
            started = True
            at = end + 1
        else:
            word += char
            started = True
            at += 1
    if started:
        words.append(word)
    return words


def parse(path):
    """The cases of a file, and its text fragments (set: lines), checked."""
    try:
        with open(path, encoding="utf-8") as file:
            text = file.read()
    except (OSError, UnicodeDecodeError) as error:
        raise FormatError(f"{path}: cannot read: {error}") from error
    cases, fragments, case, run = [], {}, None, None
    for number, raw in enumerate(text.split("\n"), start=1):
        where = f"{path}:{number}"
        if raw.endswith((" ", "\r")) or "\t" in raw:
            raise FormatError(f"{where}: a tab, a carriage return or a space at the end of the "
                              "line: write them in a pattern as \\t, \\r or [ ]")
        if raw == "" or raw.startswith("#"):
            continue
        if raw.startswith("set: "):
            match = SET_LINE.match(raw)
            if not match:
                raise FormatError(f"{where}: not \"set: name = text\"")
            if case is not None:
                raise FormatError(f"{where}: set: lines stand before the first case")
            if match.group(1) in fragments:
                raise FormatError(f"{where}: {match.group(1)} is set twice")
            fragments[match.group(1)] = match.group(2)
            continue
        if raw.startswith("case: "):
            name = raw[len("case: "):]
            if not NAME.match(name):
                raise FormatError(f"{where}: a case name holds letters, digits, '_', '.' and '-'")
            if any(other.name == name for other in cases):
                raise FormatError(f"{where}: a second case {name}")
            case, run = Case(name, number), None
            cases.append(case)
            continue
        match = LINE.match(raw)
        if not match:
            raise FormatError(f"{where}: not \"key: value\" nor \"key if condition: value\"")
        line = Line(number, match.group(1), match.group(2), match.group(3))
        if case is None:
            raise FormatError(f"{where}: {line.key}: before the first case")
        check_line(line, where)
        if line.key in CASE_KEYS:
            if case.steps:
                raise FormatError(f"{where}: {line.key}: stands before the case's first step")
            store_case_line(case, line, where)
        elif line.key in RUN_SETTINGS or line.key in EXPECTATIONS:
            if run is None:
                raise FormatError(f"{where}: {line.key}: belongs right after a run: line")
            if line.condition:
                raise FormatError(f"{where}: {line.key}: takes the condition of its run")
            (run.settings if line.key in RUN_SETTINGS else run.expectations).append(line)
        elif line.key == "run":
            run = Run(line)
            case.steps.append(run)
        elif line.key in PREPARATIONS or line.key in CHECKS:
            run = None
            case.steps.append(line)
        else:
            raise FormatError(f"{where}: no such key: {line.key}")
    cases = [one for case in cases for one in expanded(case)]
    names = set()
    for case in cases:
        if not any(isinstance(step, Run) for step in case.steps):
            raise FormatError(f"{path}:{case.line}: case {case.name} runs nothing")
        if case.name in names:
            raise FormatError(f"{path}:{case.line}: a second case {case.name}")
        names.add(case.name)
    return cases, fragments


def expanded(case):
    """A case with for: lines as one case for each choice of their values,
    each %{NAME} of its lines replaced by the value chosen, named NAME.VALUE
    (the value's other characters as '_'); a case without them as itself."""
    if not case.fors:
        return [case]
    copies = []
    for values in itertools.product(*(choices for _, choices in case.fors)):
        chosen = {name: value for (name, _), value in zip(case.fors, values)}

        def put(line):
            value = line.value
            for name, text in chosen.items():
                value = value.replace("%{" + name + "}", text)
            return Line(line.number, line.key, line.condition, value)

        suffix = ".".join(re.sub(r"[^A-Za-z0-9_.-]+", "_", value).strip("_") or "_"
                          for value in values)
        copy = Case(f"{case.name}.{suffix}", case.line)
        copy.only, copy.sets, copy.needs = case.only, case.sets, case.needs
        copy.folder, copy.fails = case.folder, case.fails
        for step in case.steps:
            if isinstance(step, Run):
                run = Run(put(step.line))
                run.settings = [put(line) for line in step.settings]
                run.expectations = [put(line) for line in step.expectations]
                copy.steps.append(run)
            else:
                copy.steps.append(put(step))
        copies.append(copy)
    return copies


def check_line(line, where):
    if line.condition is not None and line.condition not in CONDITIONS:
        raise FormatError(f"{where}: no such condition: {line.condition}")
    if line.key in PATTERN_KEYS or line.key == "run":
        return
    if line.key == "for":
        match = FOR_VALUE.match(line.value)
        if not match or not split_words(match.group(2), where):
            raise FormatError(f"{where}: not \"for: name = value...\"")
        return
    if line.key not in WORD_COUNTS:
        raise FormatError(f"{where}: no such key: {line.key}")
    words = split_words(line.value, where)
    least, most = WORD_COUNTS[line.key]
    if len(words) < least or (most is not None and len(words) > most):
        wanted = str(least) if least == most else f"{least} or more"
        raise FormatError(f"{where}: {line.key}: takes {wanted} words, not {len(words)}")
    if line.key in ("seconds", "memory-mb", "file-size-limit") and not words[0].isdigit():
        raise FormatError(f"{where}: {line.key}: a whole number, not {words[0]}")
    if line.key in ("chmod", "mode") and not re.fullmatch(r"[0-7]{3,4}", words[0]):
        raise FormatError(f"{where}: {line.key}: an octal mode such as 640, not {words[0]}")
    if line.key == "exit":
        for word in words:
            if not (word.isdigit() or word in signal.Signals.__members__):
                raise FormatError(f"{where}: exit: a status or a signal name, not {word}")
    if line.key == "env" and "=" not in words[0]:
        raise FormatError(f"{where}: env: NAME=VALUE")
    if line.key == "only" and any(word not in CONDITIONS for word in words):
        raise FormatError(f"{where}: only: names conditions: {', '.join(sorted(CONDITIONS))}")
    if line.key == "folder" and words[0] not in ("shared", "own"):
        raise FormatError(f"{where}: folder: shared or own")


def store_case_line(case, line, where):
    words = split_words(line.value, where)
    if line.condition:
        raise FormatError(f"{where}: {line.key}: takes no condition")
    if line.key == "only":
        case.only += words
    elif line.key == "sets":
        case.sets += words
    elif line.key == "needs":
        case.needs += words
    elif line.key == "folder":
        case.folder = words[0]
    elif line.key == "fails":
        case.fails = line
    elif line.key == "for":
        # A second line for the same name goes on with its values.
        match = FOR_VALUE.match(line.value)
        values = split_words(match.group(2), where)
        for name, held in case.fors:
            if name == match.group(1):
                held += values
                return
        case.fors.append((match.group(1), values))
        return
    for fixture in case.sets + case.needs:
        if not NAME.match(fixture):
            raise FormatError(f"{where}: {fixture} is no fixture name")


class Context:
    """What a case runs with: the settings, the emulator, its folder."""

    def __init__(self, settings, emulator, fragments, where):
        self.settings = settings
        self.emulator = emulator
        self.fragments = fragments
        self.where = where
        self.folder = settings["work"]

    def holds(self, condition):
        if condition in PLATFORMS:
            return self.settings["platform"] == condition
        direct = not self.emulator
        return {"direct": direct, "emulated": not direct,
                "bounded": direct and self.settings.get("sanitized") != "yes"}[condition]

    def wine(self):
        return any("wine-run" in word for word in self.emulator)

    def expand(self, text, number, pattern=False):
        """%{NAME} and %{repeat N TEXT}. In a pattern a path stands for
        itself, its dots and brackets escaped; a set: fragment is pattern."""
        def value(match):
            inside = match.group(1)
            repeat = REPEAT.match(inside)
            if repeat:
                return repeat.group(2) * int(repeat.group(1))
            if inside in self.fragments:
                return self.expand(self.fragments[inside], number, pattern)
            if inside == "here":
                found = self.folder
            elif inside in self.settings:
                found = self.settings[inside]
            else:
                raise FormatError(f"{self.where}:{number}: no such variable: %{{{inside}}}")
            return re.escape(found) if pattern else found
        return VARIABLE.sub(value, text)

    def words(self, line):
        where = f"{self.where}:{line.number}"
        return [self.expand(word, line.number) for word in split_words(line.value, where)]

    def path(self, word):
        return os.path.normpath(os.path.join(self.folder, word))


def read_settings(path):
    settings = {}
    with open(path, encoding="utf-8", errors="surrogateescape") as file:
        for number, line in enumerate(file.read().splitlines(), start=1):
            if not line:
                continue
            name, separator, value = line.partition(" = ")
            if not separator:
                raise FormatError(f"{path}:{number}: not \"NAME = VALUE\"")
            settings[name] = value
    for needed in ("tool", "work", "platform"):
        if needed not in settings:
            raise FormatError(f"{path}: no {needed} = ...")
    return settings


def describe(command, exit_code, stdout, stderr):
    def text(data):
        return data.decode("utf-8", errors="backslashreplace")
    return (f"\n--- command: {shlex.join(command)}\n--- exit: {exit_code}\n"
            f"--- stdout:\n{text(stdout)}\n--- stderr:\n{text(stderr)}")


def exit_names(code):
    """The names an exit status goes by: its number, and the signal that
    ended the program, if one did."""
    if code < 0:
        try:
            return {str(code), signal.Signals(-code).name}
        except ValueError:
            return {str(code)}
    return {str(code)}


def drain_fifo(fifo, into):
    """Copies what is written into the FIFO into a file, beside a run."""
    def read():
        with open(fifo, "rb") as source, open(into, "wb") as target:
            shutil.copyfileobj(source, target)
    thread = threading.Thread(target=read, daemon=True)
    thread.start()
    return thread


def finish_drain(thread, fifo):
    thread.join(timeout=10)
    if thread.is_alive():
        # The tool never opened the FIFO: open it here, so the reader ends.
        try:
            os.close(os.open(fifo, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass
        thread.join(timeout=10)


def carry_out_run(context, run):
    """Runs the tool once as the run says; then checks what it said."""
    number = run.line.number
    program = context.settings["tool"]
    folder = context.folder
    environment = dict(os.environ)
    environment["LC_ALL"] = DEFAULT_LOCALE
    stdin_path = stdout_path = terminal = drain = None
    seconds = memory_mb = file_size = None
    closed_pipe = False
    for line in run.settings:
        words = context.words(line)
        if line.key == "stdin-from":
            stdin_path = context.path(words[0])
        elif line.key == "stdout-to" and words[0] == CLOSED_PIPE:
            closed_pipe = True
        elif line.key == "stdout-to":
            stdout_path = context.path(words[0])
        elif line.key == "terminal":
            terminal = words[0]
        elif line.key == "drain":
            drain = (context.path(words[0]), context.path(words[1]))
        elif line.key == "env":
            name, _, value = words[0].partition("=")
            environment[name] = value
        elif line.key == "locale":
            environment["LC_ALL"] = words[0]
        elif line.key == "program":
            program = context.path(words[0])
        elif line.key == "in":
            folder = context.path(words[0])
        elif line.key == "seconds":
            seconds = int(words[0])
        elif line.key == "memory-mb":
            memory_mb = int(words[0])
        elif line.key == "file-size-limit":
            file_size = int(words[0])
    if seconds is None:
        seconds = DEFAULT_SECONDS
    elif context.emulator:
        seconds *= EMULATOR_SLOWDOWN
    # Under Wine an address space bound would count the emulator's own
    # reservations: there the memory the run keeps resident is bounded
    # instead, the largest of its processes (Wine's own included), once it
    # has ended.
    resident_mb = None
    if not context.holds("bounded"):
        if context.wine() and context.settings.get("sanitized") != "yes":
            resident_mb = memory_mb
        memory_mb = None

    command = context.emulator + [program] + context.words(run.line)
    if terminal is not None:
        # script(1) gives the tool a terminal for its standard streams and
        # keeps a record of the session; what the terminal showed is taken
        # as standard output.
        command = ["script", "-qec", shlex.join(command), terminal]

    def limits():
        if memory_mb is not None:
            size = memory_mb * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
        if file_size is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, file_size))

    def once():
        stdin, stdout, reader = subprocess.DEVNULL, subprocess.PIPE, None
        try:
            if stdin_path:
                stdin = open(stdin_path, "rb")
            if stdout_path:
                stdout = open(stdout_path, "wb")
            if closed_pipe:
                # A pipe whose reader has gone before the first write.
                reading, stdout = os.pipe()
                os.close(reading)
            if drain:
                reader = drain_fifo(*drain)
            limited = memory_mb is not None or file_size is not None
            process = subprocess.Popen(
                command, cwd=folder, env=environment, stdin=stdin, stdout=stdout,
                stderr=subprocess.PIPE, start_new_session=True,
                preexec_fn=limits if limited else None)
            try:
                out, err = process.communicate(timeout=seconds)
            except subprocess.TimeoutExpired:
                # The tool and what it started (a module's process, Wine's).
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                out, err = process.communicate()
                raise CaseFailed(number, f"the run did not finish within {seconds} seconds"
                                 + describe(command, "killed", out or b"", err))
        except OSError as error:
            raise CaseFailed(number, f"cannot run {shlex.join(command)}: {error}") from error
        finally:
            for stream in (stdin, stdout):
                if isinstance(stream, int) and stream >= 0:
                    os.close(stream)
                elif stream not in (subprocess.DEVNULL, subprocess.PIPE):
                    stream.close()
            if reader:
                finish_drain(reader, drain[0])
        return process.returncode, out or b"", err

    expected_exit = {"0"}
    for line in run.expectations:
        if line.key == "exit":
            expected_exit = set(context.words(line))
    exit_code, stdout, stderr = once()
    # Under Wine the tool has once (in a full test run; not again in about
    # 860 runs made to reproduce it) exited 1 having printed nothing at all,
    # as if it had started without working standard handles. The tool itself
    # never fails silently (every failure prints a line to standard error),
    # so that signature is Wine's: the run is repeated once, and a second
    # silent failure fails the case as usual.
    if (not exit_names(exit_code) & expected_exit and stdout_path is None and not stdout
            and not stderr and context.wine()):
        print(f"warning: line {number}: the run exited {exit_code} and printed nothing, as when "
              "Wine loses the program's standard handles; running it once more")
        exit_code, stdout, stderr = once()
    # Windows programs write CR LF line ends.
    stdout = stdout.replace(b"\r\n", b"\n")
    stderr = stderr.replace(b"\r\n", b"\n")

    def fail(at, message):
        raise CaseFailed(at, message + describe(command, exit_code, stdout, stderr))

    if not exit_names(exit_code) & expected_exit:
        fail(number, f"expected exit status {' or '.join(sorted(expected_exit))}")
    if resident_mb is not None:
        # Linux gives the largest resident set among the waited-for
        # processes, in KiB: this run's, or an earlier one's of this case.
        peak_mb = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024
        if peak_mb > resident_mb:
            fail(number, f"the run kept {peak_mb} MB resident, over its bound of {resident_mb} MB")
    for line in run.expectations:
        if line.key == "exit":
            continue
        pattern = compile_pattern(context, line)
        if line.key == "stdout" and not pattern.search(stdout):
            fail(line.number, f"standard output does not match: {line.value}")
        if line.key == "stderr" and not pattern.search(stderr):
            fail(line.number, f"standard error does not match: {line.value}")
        if line.key == "not-in-output" and (pattern.search(stdout) or pattern.search(stderr)):
            fail(line.number, f"the output should not match: {line.value}")


def compile_pattern(context, line):
    text = context.expand(line.value, line.number, pattern=True)
    try:
        # As in CMake's regular expressions, which held these cases before,
        # "." also matches a line end and "^" is the start of the text.
        return re.compile(text.encode("utf-8", errors="surrogateescape"), re.DOTALL)
    except re.error as error:
        raise FormatError(f"{context.where}:{line.number}: {error}: {line.value}") from error


def carry_out_step(context, line):
    """A preparation or a check on the files in the case's folder."""
    words = context.words(line)
    paths = [context.path(word) for word in words]
    key = line.key

    def fail(message):
        raise CaseFailed(line.number, message)

    try:
        if key == "copy":
            os.makedirs(os.path.dirname(paths[1]), exist_ok=True)
            shutil.copy(paths[0], paths[1])
        elif key == "write":
            os.makedirs(os.path.dirname(paths[0]), exist_ok=True)
            with open(paths[0], "wb") as file:
                file.write(words[1].encode("utf-8", errors="surrogateescape"))
        elif key == "mkdir":
            for path in paths:
                os.makedirs(path, exist_ok=True)
        elif key == "symlink":
            os.symlink(words[0], paths[1])
        elif key == "hardlink":
            os.link(paths[0], paths[1])
        elif key == "mkfifo":
            os.mkfifo(paths[0])
        elif key == "chmod":
            os.chmod(paths[1], int(words[0], 8))
        elif key == "replace":
            with open(paths[0], "rb") as file:
                data = file.read()
            old, new = (word.encode("utf-8") for word in words[1:])
            if len(old) != len(new):
                raise FormatError(f"{context.where}:{line.number}: replace: texts of one length")
            at = data.find(old)
            if at < 0:
                fail(f"no \"{words[1]}\" in {paths[0]}")
            with open(paths[0], "r+b") as file:
                file.seek(at)
                file.write(new)
        elif key == "same":
            with open(paths[0], "rb") as first, open(paths[1], "rb") as second:
                if first.read() != second.read():
                    fail(f"{paths[1]} differs from {paths[0]}")
        elif key == "absent":
            for path in paths:
                folder, name = os.path.split(path)
                if any(mark in name for mark in "*?["):
                    found = fnmatch.filter(os.listdir(folder), name) if os.path.isdir(folder) else []
                    if found:
                        fail(f"{folder} should hold nothing named {name}, but holds {found}")
                elif os.path.lexists(path):
                    fail(f"{path} should not exist")
        elif key == "only-files":
            found = sorted(os.listdir(paths[0]))
            if found != sorted(words[1:]):
                fail(f"{paths[0]} should hold {sorted(words[1:])} but holds {found}")
        elif key == "is-link":
            if not os.path.islink(paths[0]):
                fail(f"{paths[0]} is no symbolic link")
        elif key == "is-fifo":
            if not stat.S_ISFIFO(os.stat(paths[0]).st_mode):
                fail(f"{paths[0]} is no FIFO")
        elif key == "mode":
            mode = stat.S_IMODE(os.stat(paths[1]).st_mode)
            if mode != int(words[0], 8):
                fail(f"{paths[1]} has mode {mode:o}, not {words[0]}")
        elif key == "holds":
            with open(paths[0], "rb") as file:
                held = file.read()
            if held != words[1].encode("utf-8", errors="surrogateescape"):
                fail(f"{paths[0]} holds {held!r}, not {words[1]!r}")
    except OSError as error:
        fail(f"{key}: {error}")


def carry_out(case, context):
    """Runs a case: returns None when it holds, or the reason it is skipped;
    raises CaseFailed when it does not hold."""
    for condition in case.only:
        if not context.holds(condition):
            return f"case {case.name} runs only where {condition} holds"
    if case.folder == "own":
        context.folder = os.path.join(context.settings["work"], "own", case.name)
        shutil.rmtree(context.folder, ignore_errors=True)
    os.makedirs(context.folder, exist_ok=True)
    for step in case.steps:
        line = step.line if isinstance(step, Run) else step
        if line.condition and not context.holds(line.condition):
            continue
        if isinstance(step, Run):
            carry_out_run(context, step)
        else:
            carry_out_step(context, step)
    return None


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "--list":
        platform, path = arguments[1], arguments[2]
        if platform not in PLATFORMS:
            raise FormatError(f"--list: a platform: {', '.join(sorted(PLATFORMS))}")
        cases, _ = parse(path)
        for case in cases:
            if all(condition not in PLATFORMS or condition == platform for condition in case.only):
                print(f"{case.name}\t{','.join(case.sets)}\t{','.join(case.needs)}")
        return 0
    if (len(arguments) not in (4, 5) or arguments[0] != "--settings"
            or not arguments[2].startswith("--emulator=")):
        raise FormatError("usage: run_cases.py --list PLATFORM FILE | --settings SETTINGS "
                          "--emulator=EMULATOR (FILE CASE | --must-fail FILE)")
    settings = read_settings(arguments[1])
    emulator = [word for word in arguments[2][len("--emulator="):].split("|") if word]
    if arguments[3] == "--must-fail":
        return must_fail(settings, emulator, arguments[4])
    path, name = arguments[3], arguments[4]
    cases, fragments = parse(path)
    chosen = [case for case in cases if case.name == name]
    if not chosen:
        raise FormatError(f"{path}: no case {name}")
    context = Context(settings, emulator, fragments, path)
    try:
        skipped = carry_out(chosen[0], context)
    except CaseFailed as failure:
        print(f"{path}:{failure.number}: case {name} fails: {failure}")
        return 1
    if skipped:
        print(f"skipped: {skipped}")
        return SKIPPED
    print(f"case {name} holds")
    return 0


def must_fail(settings, emulator, path):
    """Every case of the file must fail as its fails: line says."""
    cases, fragments = parse(path)
    wrong = 0
    for case in cases:
        if case.fails is None:
            raise FormatError(f"{path}:{case.line}: case {case.name} says not how it fails")
        context = Context(settings, emulator, fragments, path)
        try:
            skipped = carry_out(case, context)
        except CaseFailed as failure:
            pattern = compile_pattern(context, case.fails)
            if pattern.search(str(failure).encode("utf-8", errors="surrogateescape")):
                print(f"case {case.name} fails, as it should: line {failure.number}: "
                      f"{str(failure).splitlines()[0]}")
                continue
            print(f"case {case.name} fails, but not as {path}:{case.fails.number} says: "
                  f"line {failure.number}: {failure}")
            wrong += 1
            continue
        if skipped:
            print(f"case {case.name} skipped: {skipped}")
        else:
            print(f"case {case.name} holds, but it should fail: its checks catch nothing")
            wrong += 1
    return 1 if wrong else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except FormatError as error:
        print(f"run_cases.py: {error}", file=sys.stderr)
        sys.exit(2)
