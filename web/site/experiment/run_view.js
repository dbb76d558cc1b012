// The experiment page's elements that show a run: the status line, the progress bar with its
// text, the command line of the same batch, Run and Stop, the download links of the tools'
// files, and the line that says what the plots show.

import { commandText } from "./form_markup.js";
import { downloadText, jobsLine, progressLine } from "./run_texts.js";

/** @param {string} id */
function byId(id) {
  return /** @type {HTMLElement} */ (document.getElementById(id));
}

export class RunView {
  constructor() {
    this.statusLine = byId("experiment-status");
    this.progress = /** @type {HTMLProgressElement} */ (byId("experiment-progress"));
    this.progressText = byId("experiment-progress-text");
    this.commandLine = byId("command-line");
    this.runButton = /** @type {HTMLButtonElement} */ (byId("run"));
    this.stopButton = /** @type {HTMLButtonElement} */ (byId("stop"));
    this.links = { csv: byId("download-csv"), json: byId("download-json") };
    this.plotsSource = byId("plots-source");
  }

  /** @param {string} text */
  say(text) {
    this.statusLine.textContent = text;
  }

  /** @param {ExperimentPlan} plan The batch on the command line, or why there is none. */
  showCommand(plan) {
    this.commandLine.textContent = plan.error ? plan.error : commandText(plan);
  }

  /** @param {number} total A run begins: nothing back yet, Stop offered. */
  begin(total) {
    this.progress.max = total;
    this.progress.value = 0;
    this.progressText.textContent = jobsLine(0, total);
    this.runButton.disabled = true;
    this.stopButton.disabled = false;
  }

  /** @param {number} done @param {number} total @param {number} seconds */
  advance(done, total, seconds) {
    this.progress.value = done;
    this.progressText.textContent = progressLine(done, total, seconds);
  }

  /** @param {number} done @param {number} total */
  end(done, total) {
    this.runButton.disabled = false;
    this.stopButton.disabled = true;
    this.progressText.textContent = jobsLine(done, total);
  }

  resetDownloads() {
    for (const link of Object.values(this.links)) {
      const href = link.getAttribute("href");
      if (href) URL.revokeObjectURL(href);
      link.removeAttribute("href");
      link.removeAttribute("download");
      link.setAttribute("aria-disabled", "true");
    }
  }

  /**
   * The tools' files of a run, each a download named stem.csv or stem.json.
   * @param {{csv: string, json: string, stopped: boolean}} files
   * @param {string} stem
   * @param {number} done
   * @param {number} total
   */
  offerDownloads(files, stem, done, total) {
    for (const [format, type] of /** @type {const} */ ([["csv", "text/csv"],
                                                       ["json", "application/json"]])) {
      const link = this.links[format];
      link.setAttribute("href", URL.createObjectURL(new Blob([files[format]], { type })));
      link.setAttribute("download", `${stem}.${format}`);
      link.textContent = downloadText(format, files.stopped, done, total);
      link.removeAttribute("aria-disabled");
    }
  }
}
