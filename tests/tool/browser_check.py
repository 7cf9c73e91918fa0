#!/usr/bin/env python3
"""Opens the preview pages the course tool wrote in headless Chromium and
checks them as an author would use them:

- the pages load without a console error or an uncaught exception;
- at a window 1280 px wide nothing scrolls sideways;
- every storyboard, sent to the last step of its first pass, puts the
  picture on show where the module placed that step (the positions come from
  the committed catalogue listing, not from the page);
- names on the stages measure 12 px or more at 800 x 900 and 1366 x 650, and
  no two badges of a stage overlap;
- on the chosen storyboard the step buttons step (round from the first to
  the last), Play then Pause leaves it further on, a click on the timeline
  lands on the step under the click, and Space, the left and right arrow
  keys play and step without scrolling the page;
- sent to a chosen step, a screenshot shows the outline of the picture on
  show at that step's position and no longer at the step before;
- on the page of a module with planted mistakes (written with --changes),
  [87a] shows and lists its flags, each link scrubs to its step, and the
  changes since the release list the planted slip.

A failure prints one line naming the animation (its position and title
key). The browser is driven over its DevTools pipe with the standard
library only; pixels are read with zq_png_probe.

  browser_check.py --chromium PROG --probe PROG --page FILE.html
                   --planted FILE.html --listing catalogue.txt --work DIR
                   --scrub POSITION:STEP [--screenshot FILE.png]
"""
import argparse
import base64
import json
import os
import re
import subprocess
import sys
import time

HIGHLIGHT = (0xE6, 0x7E, 0x22)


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


# Sends storyboard `position` to `step` (from 0) through the page's own
# step list, waits for the drawing to follow, and answers where the outline
# of the picture on show stands in stage units and on the screen.
SCRUB = """
(async (position, step) => {
  const section = document.getElementById("a" + position);
  if (!section) return {missing: "no section a" + position};
  const item = section.querySelector("ol.steps li[data-step='" + step + "']");
  const box = section.querySelector("rect.on-show");
  if (!item || !box) return {missing: "no step " + (step + 1) + " in the list, or no outline"};
  section.scrollIntoView({block: "start"});
  item.click();
  await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
  const m = box.parentNode.getScreenCTM();
  return {steps: section.dataset.starts.split(" ").length,
          x: box.x.animVal.value, y: box.y.animVal.value,
          shown: section.querySelector("output").value,
          matrix: [m.a, m.b, m.c, m.d, m.e, m.f], half: box.width.animVal.value / 2};
})
"""


# Presses the buttons of storyboard `position`: next step, previous step
# twice (from step 2 back past step 1 to the last), then Play, a moment of
# playing, and Pause.
BUTTONS = """
(async (position) => {
  const section = document.getElementById("a" + position);
  const shown = () => section.querySelector("output").value;
  const press = (name) => section.querySelector("button." + name).click();
  if (!section || !section.querySelector("button.play")) return {missing: "no buttons"};
  section.querySelector("ol.steps li[data-step='0']").click();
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

# The smallest name on any stage, in pixels on the screen, and the first two
# badges of one stage whose boxes meet.
MEASURE = """
(() => {
  let smallest = 1e9, where = "";
  for (const svg of document.querySelectorAll("svg.stage")) {
    const scale = svg.getScreenCTM().a;
    for (const label of svg.querySelectorAll("text.label")) {
      const size = parseFloat(getComputedStyle(label).fontSize) * scale;
      if (size < smallest) {
        smallest = size;
        where = svg.closest("section").id + " " + label.textContent;
      }
    }
    const boxes = Array.from(svg.querySelectorAll("g.badge rect"),
                             (r) => [r.getBoundingClientRect(), r.parentNode.textContent]);
    for (let i = 0; i < boxes.length; ++i) {
      for (let j = i + 1; j < boxes.length; ++j) {
        const [a, at] = boxes[i], [b, bt] = boxes[j];
        if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) {
          return {smallest: smallest, where: where, overlap: svg.closest("section").id + ": " +
                  at + " and " + bt};
        }
      }
    }
  }
  return {smallest: smallest, where: where, overlap: null};
})()
"""

# Where on the screen the timeline of storyboard `position` shows the middle
# of step `step`, with the timeline in view.
TIMELINE_POINT = """
((position, step) => {
  const section = document.getElementById("a" + position);
  const starts = section.dataset.starts.split(" ").map(Number);
  const total = Number(section.dataset.total);
  const end = step + 1 < starts.length ? starts[step + 1] : total;
  const timeline = section.querySelector(".timeline");
  timeline.scrollIntoView({block: "center"});
  const r = timeline.getBoundingClientRect();
  return {x: r.left + r.width * (starts[step] + end) / 2 / total, y: r.top + 8};
})
"""

# The flags and changes of storyboard `position`: their texts, and the step
# on show after a click on each flag's link.
FLAGS = """
(async (position) => {
  const section = document.getElementById("a" + position);
  const flags = Array.from(section.querySelectorAll("ul.flags li.flag a"));
  const landed = [];
  for (const link of flags) {
    link.click();
    await new Promise(r => requestAnimationFrame(r));
    landed.push([Number(link.dataset.step) + 1, section.querySelector("output").value]);
  }
  return {flags: flags.map((a) => a.textContent), landed: landed,
          marks: section.querySelectorAll("svg.stage g.flag-mark").length,
          changes: Array.from(section.querySelectorAll("ul.changes a"), (a) => a.textContent),
          ghosts: section.querySelectorAll("svg.stage g.ghost rect").length};
})
"""


def screen_point(found, x, y):
    """The middle of the outline's top edge, on the screen."""
    a, b, c, d, e, f = found["matrix"]
    px, py = x + found["half"], y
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


def open_page(browser, page, width, height):
    browser.send("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
    browser.send("Page.navigate", {"url": "file://" + os.path.abspath(page)})
    browser.wait_for("Page.loadEventFired")


def press_key(browser, key, code, key_code, text=""):
    for kind in ("keyDown", "keyUp"):
        params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code}
        if text and kind == "keyDown":
            params["text"] = text
        browser.send("Input.dispatchKeyEvent", params)


def click(browser, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        browser.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                  "button": "left", "clickCount": 1})


def main():
    parser = argparse.ArgumentParser()
    for name in ("chromium", "probe", "page", "planted", "listing", "work", "scrub"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--screenshot")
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

        # Names and badges at the narrowest width the page serves and in a
        # low, wide window.
        for width, height in ((800, 900), (1366, 650)):
            open_page(browser, args.page, width, height)
            measured = browser.evaluate(MEASURE)
            if measured["smallest"] < 11.99:
                failures.append("at %d x %d the name %s measures %.1f px, under 12"
                                % (width, height, measured["where"], measured["smallest"]))
            if measured["overlap"]:
                failures.append("at %d x %d two badges overlap: %s"
                                % (width, height, measured["overlap"]))

        open_page(browser, args.page, 1280, 900)
        sizes = browser.evaluate("({scroll: document.documentElement.scrollWidth, "
                                 "client: document.documentElement.clientWidth})")
        if sizes["scroll"] > sizes["client"]:
            failures.append("the page is %d px wide in a window of %d px: it scrolls sideways"
                            % (sizes["scroll"], sizes["client"]))
        figures = browser.evaluate("document.querySelectorAll('section.animation').length")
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
                failures.append("%s: sent to step %d the outline stands at %g, %g, not at "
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

        # A click on the timeline, in the middle of the chosen step's time.
        shown = "document.getElementById('a%d').querySelector('output').value" % scrub_position
        point = browser.evaluate(TIMELINE_POINT + "(%d, %d)" % (scrub_position, scrub_step - 1))
        click(browser, point["x"], point["y"])
        wanted = "step %d of %d" % (scrub_step, count)
        if browser.evaluate(shown) != wanted:
            failures.append("%s: a click on the timeline under step %d shows \"%s\""
                            % (entry(scrub_position), scrub_step, browser.evaluate(shown)))

        # The keys act on the storyboard last used: right and left step,
        # Space plays and pauses, and the page stays where it is.
        scrolled = browser.evaluate("window.scrollY")
        press_key(browser, "ArrowRight", "ArrowRight", 39)
        after_right = browser.evaluate(shown)
        press_key(browser, "ArrowLeft", "ArrowLeft", 37)
        after_left = browser.evaluate(shown)
        press_key(browser, " ", "Space", 32, " ")
        time.sleep(1.2)
        press_key(browser, " ", "Space", 32, " ")
        after_space = browser.evaluate(shown)
        keys = [after_right, after_left]
        if keys != ["step %d of %d" % (scrub_step + 1, count), wanted]:
            failures.append("%s: the arrow keys show %s" % (entry(scrub_position), keys))
        if after_space == wanted or browser.evaluate("window.scrollY") != scrolled:
            failures.append("%s: Space, pressed twice a second apart, left \"%s\" and the page "
                            "scrolled from %s to %s" % (entry(scrub_position), after_space,
                                                        scrolled, browser.evaluate("window.scrollY")))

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
                failures.append("%s: sent to step %d, the screen shows colour %s at %d, %d "
                                "where the outline of %s (at %d, %d) should be (see %s)"
                                % (entry(scrub_position), scrub_step, colours[0], here[0],
                                   here[1], file, x, y, png))
            if before and abs(before[0] - here[0]) + abs(before[1] - here[1]) > 40 and \
                    close_to(colours[1], HIGHLIGHT):
                failures.append("%s: sent to step %d, step %d is still outlined (see %s)"
                                % (entry(scrub_position), scrub_step, scrub_step - 1, png))
            if found.get("shown") != "step %d of %d" % (scrub_step, len(steps)):
                failures.append("%s: the page says \"%s\" after going to step %d"
                                % (entry(scrub_position), found.get("shown"), scrub_step))
        failures += console_problems(browser.events)
        browser.events.clear()

        # The planted mistakes in [87a]: a slip at step 10, the start of the
        # return on the wrong row (steps 57 and 58), beside the row the rod ran
        # out along, a short hold at step 63.
        open_page(browser, args.planted, 1366, 650)
        flags = browser.evaluate(FLAGS + "(50)")
        wanted_flags = [("step 10:", "jumps out of its path"), ("step 63:", "held 0.5 s"),
                        ("step 57", "beside the line")]
        for start, words in wanted_flags:
            if not any(f.startswith(start) and words in f for f in flags["flags"]):
                failures.append("%s: no flag \"%s ... %s\" among %s"
                                % (entry(50), start, words, flags["flags"]))
        for step, landed in flags["landed"]:
            if not landed.startswith("step %d of " % step):
                failures.append("%s: the flag of step %d scrubs to \"%s\""
                                % (entry(50), step, landed))
        if flags["marks"] < len(wanted_flags):
            failures.append("%s: %d flags marked on the stage" % (entry(50), flags["marks"]))
        change = "step 10 changed: Q3D08709.CMP 174, 150, delay 0 -> Q3D08709.CMP 234, 150, delay 0"
        if change not in flags["changes"] or not flags["ghosts"]:
            failures.append("%s: the changes since the release (%d ghost places) do not list "
                            "\"%s\": %s" % (entry(50), flags["ghosts"], change,
                                             flags["changes"][:3]))
        if args.screenshot:
            # Tall enough for the flags under the timeline.
            browser.send("Emulation.setDeviceMetricsOverride",
                         {"width": 1280, "height": 940, "deviceScaleFactor": 1, "mobile": False})
            browser.evaluate("(() => { const s = document.getElementById('a50');"
                             " s.querySelector('ul.flags li.flag a').click();"
                             " s.scrollIntoView({block: 'start'}); })()")
            shot = browser.send("Page.captureScreenshot", {"format": "png"})
            with open(args.screenshot, "wb") as out:
                out.write(base64.b64decode(shot["data"]))
        failures += console_problems(browser.events)
    finally:
        browser.close()

    for failure in failures:
        print("browser_check: " + failure, file=sys.stderr)
    if failures:
        return 1
    print("browser_check: %d storyboards sent to their last step; %s stepped, played, paused, "
          "sought on its timeline and keyed, step %d outlined on screen; names 12 px or more "
          "and no badges overlapping at 800 and 1366 px; the planted mistakes in %s flagged, "
          "listed and linked, its slip listed as a change; no console errors; no sideways "
          "scrolling at 1280 px" % (len(passes), entry(scrub_position), scrub_step, entry(50)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
