#!/usr/bin/env python3
"""Opens the preview page the course tool wrote in headless Chromium and
checks it as an author would use it:

- the page loads without a console error or an uncaught exception;
- at a window 1280 px wide nothing scrolls sideways;
- every storyboard, scrubbed to the last step of its first pass, puts the
  picture on show where the module placed that step (the positions come from
  the committed catalogue listing, not from the page);
- on the chosen storyboard the step buttons step (round from the first to
  the last), and Play then Pause leaves it further on;
- scrubbed to a chosen step, a screenshot shows the highlighted picture at
  that step's position and no longer at the step before.

A failure prints one line naming the animation (its position and title
key). The browser is driven over its DevTools pipe with the standard
library only; pixels are read with zq_png_probe.

  browser_check.py --chromium PROG --probe PROG --page FILE.html
                   --listing catalogue.txt --work DIR --scrub POSITION:STEP
"""
import argparse
import base64
import json
import os
import re
import subprocess
import sys
import time

HIGHLIGHT = (0xF3, 0x9C, 0x34)


class Browser:
    """Chromium with --remote-debugging-pipe: requests go to its fd 3, answers
    and events come from its fd 4, each message ended by a NUL byte."""

    def __init__(self, program, profile):
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        # Move the child's ends out of the way of 3 and 4 before they are
        # put there.
        child_r = os.dup(to_browser_r) if to_browser_r < 10 else to_browser_r
        child_w = os.dup(from_browser_w) if from_browser_w < 10 else from_browser_w
        while child_r < 10:
            child_r = os.dup(child_r)
        while child_w < 10:
            child_w = os.dup(child_w)

        def place_pipe():
            os.dup2(child_r, 3)
            os.dup2(child_w, 4)

        arguments = [program, "--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--hide-scrollbars=false", "--mute-audio",
                     "--remote-debugging-pipe", "--user-data-dir=" + profile,
                     "--window-size=1280,900", "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(arguments, pass_fds=(3, 4), preexec_fn=place_pipe,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for fd in {to_browser_r, from_browser_w, child_r, child_w}:
            os.close(fd)
        self.out = to_browser_w
        self.inp = from_browser_r
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def close(self):
        try:
            self.send("Browser.close", session=False, wait=False)
        except OSError:
            pass
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.out)
        os.close(self.inp)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer in time")
            chunk = os.read(self.inp, 1 << 16)
            if not chunk:
                raise ConnectionError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True, wait=True, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        if not wait:
            return None
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(method + ": " + answer["error"].get("message", ""))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_for(self, method, timeout=60):
        deadline = time.monotonic() + timeout
        for i, event in enumerate(self.events):
            if event.get("method") == method:
                return self.events.pop(i)
        while True:
            event = self._read_message(deadline)
            if event.get("method") == method:
                return event
            self.events.append(event)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError("the page's script failed: " +
                               json.dumps(result["exceptionDetails"])[:400])
        return result["result"].get("value")


def first_passes(listing):
    """Per animation position, the image steps of its first pass as the
    module answered them: (file, x, y)."""
    passes = {}
    previous = {}
    done = set()
    pattern = re.compile(r'^anm (\d+) step \d+ cursor (\d+): "([^"]*)" (-?\d+) (-?\d+) (-?\d+)$')
    with open(listing, encoding="latin-1") as lines:
        for line in lines:
            m = pattern.match(line.rstrip("\n"))
            if not m:
                continue
            position, cursor = int(m.group(1)), int(m.group(2))
            if position in done:
                continue
            if cursor <= previous.get(position, 0):
                done.add(position)
                continue
            if previous.get(position, 0) > 0:
                passes.setdefault(position, []).append((m.group(3), int(m.group(4)),
                                                        int(m.group(5))))
            previous[position] = cursor
    return passes


def console_problems(events):
    problems = []
    for event in events:
        method = event.get("method")
        params = event.get("params", {})
        if method == "Runtime.consoleAPICalled" and params.get("type") in ("error", "assert"):
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            problems.append("console error: " + text)
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            problems.append("uncaught exception: " + details.get("text", "") + " " +
                            details.get("exception", {}).get("description", ""))
        elif method == "Log.entryAdded" and params.get("entry", {}).get("level") == "error":
            problems.append("console error: " + params["entry"].get("text", ""))
    return problems


# Scrubs figure `position` to `step` (from 0) the way a user drags the slider,
# waits for the drawing to follow, and answers where the highlight stands in
# stage units and on the screen.
SCRUB = """
(async (position, step) => {
  const section = document.getElementById("a" + position);
  if (!section) return {missing: "no section a" + position};
  const slider = section.querySelector("input[type=range]");
  const svg = section.querySelector("svg");
  const box = section.querySelector("rect.on-show");
  if (!slider || !svg || !box) return {missing: "no slider, drawing or highlight"};
  section.scrollIntoView({block: "start"});
  slider.value = String(step);
  slider.dispatchEvent(new Event("input", {bubbles: true}));
  await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
  const m = box.parentNode.getScreenCTM();
  const x = box.x.animVal.value, y = box.y.animVal.value;
  const w = box.width.animVal.value, h = box.height.animVal.value;
  return {steps: svg.dataset.starts.split(" ").length, x: x, y: y,
          shown: section.querySelector("output").value,
          matrix: [m.a, m.b, m.c, m.d, m.e, m.f], half: [w / 2, h / 2]};
})
"""


# Presses the buttons of figure `position`: next step, previous step twice
# (from step 2 back past step 1 to the last), then Play, a moment of
# playing, and Pause.
BUTTONS = """
(async (position) => {
  const section = document.getElementById("a" + position);
  const shown = () => section.querySelector("output").value;
  const press = (name) => section.querySelector("button." + name).click();
  if (!section || !section.querySelector("button.play")) return {missing: "no buttons"};
  section.querySelector("input[type=range]").value = "0";
  section.querySelector("input[type=range]").dispatchEvent(new Event("input"));
  const stepped = [];
  press("forward");
  stepped.push(shown());
  press("back");
  press("back");
  stepped.push(shown());
  press("forward");
  const before_play = shown();
  press("play");
  await new Promise(r => setTimeout(r, 1500));
  press("play");
  return {stepped: stepped, before_play: before_play, played: shown(),
          label: section.querySelector("button.play").textContent};
})
"""


def screen_point(found, x, y):
    a, b, c, d, e, f = found["matrix"]
    px, py = x + found["half"][0], y + found["half"][1]
    return round(a * px + c * py + e), round(b * px + d * py + f)


def probe(program, png, points):
    arguments = [program, png]
    for x, y in points:
        arguments += [str(x), str(y)]
    run = subprocess.run(arguments, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        raise RuntimeError("zq_png_probe: " + run.stderr.strip())
    colours = []
    for line in run.stdout.splitlines()[1:]:
        colours.append(tuple(int(v) for v in line.split()[1:4]))
    return colours


def close_to(colour, wanted, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def main():
    parser = argparse.ArgumentParser()
    for name in ("chromium", "probe", "page", "listing", "work", "scrub"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    scrub_position, scrub_step = (int(v) for v in args.scrub.split(":"))
    os.makedirs(args.work, exist_ok=True)
    passes = first_passes(args.listing)
    titles = {}
    with open(args.listing, encoding="latin-1") as lines:
        for line in lines:
            m = re.match(r'^title 1 (\d+) "([^"]*)"', line)
            if m:
                titles[int(m.group(1))] = m.group(2)

    def entry(position):
        title = titles.get(position, "")
        key = re.match(r"\[([^\]]*)\]", title)
        return "animation %d (%s)" % (position, "[" + key.group(1) + "]" if key else title)

    failures = []
    browser = Browser(args.chromium, os.path.join(args.work, "chromium-profile"))
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = browser.send("Target.attachToTarget",
                                {"targetId": target["targetId"], "flatten": True}, session=False)
        browser.session = attached["sessionId"]
        for domain in ("Runtime.enable", "Log.enable", "Page.enable"):
            browser.send(domain)
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": 1280, "height": 900, "deviceScaleFactor": 1, "mobile": False})
        url = "file://" + os.path.abspath(args.page)
        browser.send("Page.navigate", {"url": url})
        browser.wait_for("Page.loadEventFired")

        sizes = browser.evaluate("({scroll: document.documentElement.scrollWidth, "
                                 "client: document.documentElement.clientWidth})")
        if sizes["scroll"] > sizes["client"]:
            failures.append("the page is %d px wide in a window of %d px: it scrolls sideways"
                            % (sizes["scroll"], sizes["client"]))
        figures = browser.evaluate("document.querySelectorAll('section figure').length")
        if figures != len(passes):
            failures.append("the page shows %d storyboards, the module has %d animations"
                            % (figures, len(passes)))

        for position, steps in sorted(passes.items()):
            last = len(steps) - 1
            found = browser.evaluate(SCRUB + "(%d, %d)" % (position, last))
            if "missing" in found:
                failures.append("%s: %s" % (entry(position), found["missing"]))
                continue
            if found["steps"] != len(steps):
                failures.append("%s: the storyboard has %d steps, the module's first pass %d"
                                % (entry(position), found["steps"], len(steps)))
                continue
            _, x, y = steps[last]
            if (found["x"], found["y"]) != (x, y):
                failures.append("%s: scrubbed to step %d the highlight stands at %g, %g, not at "
                                "%d, %d" % (entry(position), last + 1, found["x"], found["y"], x, y))

        # The buttons of the chosen storyboard: a step forward, a step back
        # past the first (round to the last), and playing for a moment.
        buttons = browser.evaluate(BUTTONS + "(%d)" % scrub_position)
        count = len(passes.get(scrub_position, []))
        expected = ["step 2 of %d" % count, "step %d of %d" % (count, count)]
        if buttons.get("missing") or buttons["stepped"] != expected:
            failures.append("%s: the step buttons show %s, not %s"
                            % (entry(scrub_position), buttons.get("missing") or buttons["stepped"],
                               expected))
        elif buttons["played"] == buttons["before_play"] or buttons["label"] != "\u25b6 Play":
            failures.append("%s: Play then Pause left the storyboard at \"%s\" with the button "
                            "reading \"%s\"" % (entry(scrub_position), buttons["played"],
                                                buttons["label"]))

        # The chosen step, read back from the screen.
        steps = passes.get(scrub_position, [])
        if not 0 < scrub_step <= len(steps):
            failures.append("%s has no step %d" % (entry(scrub_position), scrub_step))
        else:
            found = browser.evaluate(SCRUB + "(%d, %d)" % (scrub_position, scrub_step - 1))
            file, x, y = steps[scrub_step - 1]
            here = screen_point(found, x, y)
            before = screen_point(found, *steps[scrub_step - 2][1:]) if scrub_step > 1 else None
            shot = browser.send("Page.captureScreenshot", {"format": "png"})
            png = os.path.join(args.work, "scrubbed.png")
            with open(png, "wb") as out:
                out.write(base64.b64decode(shot["data"]))
            points = [here] + ([before] if before else [])
            colours = probe(args.probe, png, points)
            if not close_to(colours[0], HIGHLIGHT):
                failures.append("%s: scrubbed to step %d, the screen shows colour %s at %d, %d "
                                "where %s (at %d, %d) should be highlighted (see %s)"
                                % (entry(scrub_position), scrub_step, colours[0], here[0],
                                   here[1], file, x, y, png))
            if before and abs(before[0] - here[0]) + abs(before[1] - here[1]) > 40 and \
                    close_to(colours[1], HIGHLIGHT):
                failures.append("%s: scrubbed to step %d, step %d is still highlighted (see %s)"
                                % (entry(scrub_position), scrub_step, scrub_step - 1, png))
            if found.get("shown") != "step %d of %d" % (scrub_step, len(steps)):
                failures.append("%s: the page says \"%s\" after scrubbing to step %d"
                                % (entry(scrub_position), found.get("shown"), scrub_step))
        failures += console_problems(browser.events)
    finally:
        browser.close()

    for failure in failures:
        print("browser_check: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("browser_check: %d storyboards scrubbed; %s stepped, played, paused, and step %d "
          "highlighted on screen; "
          "no console errors; no sideways scrolling at 1280 px"
          % (len(passes), entry(scrub_position), scrub_step))
    return 0


if __name__ == "__main__":
    sys.exit(main())
