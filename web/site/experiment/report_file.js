// A report from elsewhere: the JSON report clarvel-cli or tamsel-cli wrote, chosen with the
// file picker or dropped on the drop zone, read by the reports module and shown in the plots
// in place of the page's experiment; a file it refuses gets one line and leaves the plots as
// they are.

import { reportSource, showingLine, unreadLine } from "./run_texts.js";

export class ReportFiles {
  /**
   * @param {{reports: () => import("./reports_port.js").ReportsPort | null,
   *          session: () => import("./session.js").ExperimentSession | null,
   *          figures: import("./figures.js").Figures, plotsSource: HTMLElement}} parts
   */
  constructor({ reports, session, figures, plotsSource }) {
    this.reports = reports;
    this.session = session;
    this.figures = figures;
    this.plotsSource = plotsSource;
    this.fileStatus = /** @type {HTMLElement} */ (document.getElementById("file-status"));
    const input = /** @type {HTMLInputElement} */ (document.getElementById("report-file"));
    const dropZone = /** @type {HTMLElement} */ (document.getElementById("drop-zone"));
    input.addEventListener("change", () => {
      if (input.files && input.files.length > 0) this.open(input.files[0]);
    });
    dropZone.addEventListener("dragover", (event) => {
      event.preventDefault();
      dropZone.classList.add("dragging");
    });
    dropZone.addEventListener("dragleave", () => dropZone.classList.remove("dragging"));
    dropZone.addEventListener("drop", (event) => {
      event.preventDefault();
      dropZone.classList.remove("dragging");
      const files = event.dataTransfer?.files;
      if (files && files.length > 0) this.open(files[0]);
    });
  }

  /** @param {string} line */
  refuse(line) {
    this.fileStatus.classList.add("refused");
    this.fileStatus.textContent = line;
  }

  /** @param {File} file */
  async open(file) {
    this.fileStatus.classList.remove("refused");
    const reports = this.reports();
    const session = this.session();
    if (!reports || !session) return;
    let text;
    try {
      text = await file.text();
    } catch (error) {
      this.refuse(unreadLine(file.name, error instanceof Error ? error.message : String(error)));
      return;
    }
    const read = reports.call("ct_read_tool_report", file.name, text);
    if (read.error) {
      this.refuse(read.error);
      return;
    }
    try {
      await this.figures.ready();
    } catch (error) {
      this.refuse(`The plotting library did not load: ${error}`);
      return;
    }
    session.leave();
    this.figures.build(read.figures, (name) => `${read.model}-${name}`);
    this.figures.draw(read.figures);
    this.plotsSource.textContent = reportSource(file.name, read);
    this.fileStatus.textContent = showingLine(file.name);
  }
}
