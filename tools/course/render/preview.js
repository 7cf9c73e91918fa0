// Plays, pauses, steps and seeks each storyboard. The stage's SVG animation
// clock stays paused and is set to the time on show, so the outline, its
// name and everything else drawn by SVG animation follow it; playing
// advances that time by the frame clock at the chosen speed. A flag's link
// brings the stage, the timeline and the flagged step into view; the list of
// steps and the keys step too.
"use strict";

const storyboards = [];
let lastUsed = null;

for (const section of document.querySelectorAll("section.animation")) {
  const svg = section.querySelector("svg.stage");
  const starts = section.dataset.starts ? section.dataset.starts.split(" ").map(Number) : [];
  const total = Number(section.dataset.total);
  const playButton = section.querySelector("button.play");
  const shown = section.querySelector("output");
  const timeline = section.querySelector(".timeline");
  const playhead = section.querySelector(".playhead");
  const speed = section.querySelector("select.speed");
  const whole = section.querySelector("button.whole");
  const list = section.querySelector("ol.steps");
  const items = list ? Array.from(list.children) : [];
  const board = { section, playing: false, time: 0, step: 0 };
  storyboards.push(board);
  svg.pauseAnimations();

  const stepAt = (time) => {
    let k = 0;
    while (k + 1 < starts.length && starts[k + 1] <= time) ++k;
    return k;
  };
  const stepEnd = (k) => (k + 1 < starts.length ? starts[k + 1] : total);

  const report = (k) => {
    if (items[board.step]) {
      items[board.step].classList.remove("now");
      items[board.step].setAttribute("aria-selected", "false");
    }
    board.step = k;
    shown.value = "step " + (k + 1) + " of " + starts.length;
    section.dataset.step = String(k);
    playhead.style.left = (total > 0 ? (100 * board.time) / total : 0) + "%";
    const item = items[k];
    if (item) {
      item.classList.add("now");
      item.setAttribute("aria-selected", "true");
      list.setAttribute("aria-activedescendant", item.id);
      // Keep the step in view inside its list without scrolling the page.
      if (item.offsetTop < list.scrollTop ||
          item.offsetTop + item.offsetHeight > list.scrollTop + list.clientHeight) {
        list.scrollTop = item.offsetTop - list.offsetTop - list.clientHeight / 2;
      }
    }
  };
  const setTime = (time) => {
    board.time = total > 0 ? ((time % total) + total) % total : 0;
    svg.setCurrentTime(board.time);
    report(stepAt(board.time));
  };
  const pause = () => {
    board.playing = false;
    playButton.textContent = "\u25B6 Play";
  };
  board.show = (k) => {
    const count = starts.length;
    if (count === 0) return;
    const step = ((k % count) + count) % count;
    pause();
    setTime((starts[step] + stepEnd(step)) / 2);
  };
  board.move = (by) => board.show(board.step + by);
  let frameAt = 0;
  const advance = (now) => {
    if (!board.playing) return;
    setTime(board.time + ((now - frameAt) / 1000) * Number(speed.value));
    frameAt = now;
    requestAnimationFrame(advance);
  };
  board.toggle = () => {
    if (board.playing) {
      board.show(board.step);
      return;
    }
    board.playing = true;
    playButton.textContent = "\u275A\u275A Pause";
    frameAt = performance.now();
    requestAnimationFrame(advance);
  };

  playButton.addEventListener("click", board.toggle);
  section.querySelector("button.back").addEventListener("click", () => board.move(-1));
  section.querySelector("button.forward").addEventListener("click", () => board.move(1));
  whole.addEventListener("click", () => {
    const on = whole.getAttribute("aria-pressed") !== "true";
    whole.setAttribute("aria-pressed", String(on));
    svg.setAttribute("viewBox", on ? svg.dataset.whole : svg.dataset.fit);
    svg.setAttribute("style", on ? svg.dataset.wholeStyle : svg.dataset.fitStyle);
  });

  // The timeline is the one scale: a click or a drag seeks to the step under
  // the pointer.
  let dragging = false;
  const seek = (event) => {
    const bounds = timeline.getBoundingClientRect();
    const fraction = Math.min(Math.max((event.clientX - bounds.left) / bounds.width, 0), 0.999999);
    board.show(stepAt(fraction * total));
  };
  timeline.addEventListener("pointerdown", (event) => {
    dragging = true;
    timeline.setPointerCapture(event.pointerId);
    seek(event);
  });
  timeline.addEventListener("pointermove", (event) => {
    if (dragging) seek(event);
  });
  const stopDragging = () => {
    dragging = false;
  };
  timeline.addEventListener("pointerup", stopDragging);
  timeline.addEventListener("pointercancel", stopDragging);

  for (const item of items) {
    item.addEventListener("click", () => board.show(Number(item.dataset.step)));
  }
  // The list of steps steps by keyboard too.
  if (list) {
    list.addEventListener("keydown", (event) => {
      const to = { ArrowUp: board.step - 1, ArrowDown: board.step + 1, Home: 0,
                   End: starts.length - 1, PageUp: board.step - 10,
                   PageDown: board.step + 10 }[event.key];
      if (to === undefined || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      event.stopPropagation();
      board.show(Math.min(Math.max(to, 0), starts.length - 1));
    });
  }
  // Once a speed is chosen the keys step again, not the menu.
  speed.addEventListener("change", () => speed.blur());

  // A flag or a change: its step on show, with the stage and the timeline
  // in the window and the step's place in the stage's view.
  const main = section.querySelector(".main");
  const area = section.querySelector(".stage-area");
  const outline = svg.querySelector("rect.on-show");
  const bringIntoView = () => {
    main.scrollIntoView({ block: "start" });
    if (!outline || area.scrollWidth <= area.clientWidth) return;
    const box = outline.getBoundingClientRect();
    const frame = area.getBoundingClientRect();
    if (box.left < frame.left || box.right > frame.right) {
      area.scrollLeft += box.left - frame.left - (frame.width - box.width) / 2;
    }
  };
  for (const link of section.querySelectorAll("ul.flags a, ul.changes a")) {
    link.addEventListener("click", (event) => {
      event.preventDefault();
      board.show(Number(link.dataset.step));
      bringIntoView();
    });
  }
  const use = () => {
    lastUsed = board;
  };
  section.addEventListener("pointerdown", use);
  section.addEventListener("focusin", use);
  board.show(0);
}

// The storyboard the keys act on: the one last used, else the first whose
// stage is in the window.
const keyed = () => {
  if (lastUsed) return lastUsed;
  for (const board of storyboards) {
    const bounds = board.section.getBoundingClientRect();
    if (bounds.bottom > 0 && bounds.top < window.innerHeight) return board;
  }
  return storyboards[0];
};

document.addEventListener("keydown", (event) => {
  if (event.altKey || event.ctrlKey || event.metaKey) return;
  if (event.target.closest && event.target.closest("select, input, textarea")) return;
  const board = keyed();
  if (!board) return;
  if (event.key === " ") {
    event.preventDefault();
    if (!event.repeat) board.toggle();
  } else if (event.key === "ArrowLeft" || event.key === "ArrowRight") {
    event.preventDefault();
    board.move(event.key === "ArrowLeft" ? -1 : 1);
  }
});
// A focused button would also take Space as a click when the key comes up.
document.addEventListener("keyup", (event) => {
  if (event.key === " " && event.target.closest && event.target.closest("button")) {
    event.preventDefault();
  }
});
