// What a screen reader is told as a job goes on: each log line at once, the counters at most
// every few seconds, politely, through the page's live region (#announcer).

// The counters are announced at most this often while a job runs.
const kAnnounceEveryMs = 5000;

export class Announcer {
  /** @param {() => HTMLElement[]} counters  the counters' elements (with data-counter) */
  constructor(counters) {
    this.counters = counters;
    this.last = 0;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
    this.stopped = false;
  }

  /** @param {string} text */
  say(text) {
    const announcer = document.getElementById("announcer");
    if (announcer) announcer.textContent = text;
    this.last = performance.now();
  }

  // A log line, said at once; counters waiting to be said give way to it.
  /** @param {string} line */
  line(line) {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    this.say(line);
  }

  // The counters' labels and values, once the last announcement is a few seconds old.
  countersChanged() {
    if (this.timer) return;
    const wait = Math.max(0, this.last + kAnnounceEveryMs - performance.now());
    this.timer = setTimeout(() => {
      this.timer = null;
      const said = this.counters()
        .filter((element) => element instanceof HTMLInputElement && element.dataset.counter &&
                             element.value)
        .map((element) => `${element.dataset.counter} ${/** @type {HTMLInputElement} */
                                                          (element).value}`);
      if (said.length && !this.stopped) this.say(said.join(", "));
    }, wait);
  }
}
