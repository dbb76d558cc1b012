// What the charts show in words, from the module's descriptions (common/ui/chart_description.h):
// each chart's canvas named by its summary, and its numbers as a table in the page's
// "The charts' data as tables" section; made anew at once when no job runs (so that they are
// current when a job's end line is), else at most every second.

// The charts' descriptions are made anew at most this often while a job runs.
const kDescribeEveryMs = 1000;

/**
 * A chart's numbers as a table captioned by its summary's first words.
 * @param {ChartDescription} chart
 */
export function chartTable(chart) {
  const view = document.createElement("div");
  view.className = "chart-table-view";
  view.dataset.paintBox = chart.paintBox;
  const table = document.createElement("table");
  const caption = document.createElement("caption");
  caption.textContent = chart.summary.split(/[:,]/)[0];
  const head = document.createElement("tr");
  for (const column of chart.columns) {
    const cell = document.createElement("th");
    cell.scope = "col";
    cell.textContent = column;
    head.append(cell);
  }
  const body = document.createElement("tbody");
  for (const row of chart.rows) {
    const line = document.createElement("tr");
    row.forEach((value, index) => {
      const cell = document.createElement(index === 0 ? "th" : "td");
      if (cell instanceof HTMLTableCellElement && index === 0) cell.scope = "row";
      cell.textContent = value;
      line.append(cell);
    });
    body.append(line);
  }
  const tableHead = document.createElement("thead");
  tableHead.append(head);
  table.append(caption, tableHead, body);
  view.append(table);
  return view;
}

/** The section of tables below the window, closed until a person opens it. */
export function chartDataSection() {
  const section = document.createElement("details");
  section.className = "chart-data";
  const summary = document.createElement("summary");
  summary.textContent = "The charts' data as tables";
  section.append(summary);
  return section;
}

export class ChartDescriptions {
  /**
   * @param {HTMLDetailsElement} section
   * @param {Map<string, HTMLElement>} controls
   */
  constructor(section, controls) {
    this.section = section;
    this.controls = controls;
    /** @type {ReturnType<typeof setTimeout> | null} */
    this.timer = null;
    this.last = 0;
    this.stopped = false;
  }

  /**
   * @param {WindowsModule} module
   * @param {boolean} busy  a job runs: at most every second
   */
  describe(module, busy) {
    if (!busy) {
      if (this.timer) clearTimeout(this.timer);
      this.timer = null;
      this.describeNow(module);
      return;
    }
    if (this.timer) return;
    const wait = Math.max(0, this.last + kDescribeEveryMs - performance.now());
    this.timer = setTimeout(() => {
      this.timer = null;
      this.describeNow(module);
    }, wait);
  }

  /** @param {WindowsModule} module */
  describeNow(module) {
    this.last = performance.now();
    if (this.stopped) return;
    /** @type {ChartDescription[]} */
    const charts = JSON.parse(module.ccall("ct_page_chart_descriptions", "string", [], []));
    const tables = [];
    for (const chart of charts) {
      const canvas = this.controls.get(chart.paintBox);
      if (canvas) canvas.setAttribute("aria-label", chart.summary);
      tables.push(chartTable(chart));
    }
    const summary = /** @type {HTMLElement} */ (this.section.querySelector("summary"));
    this.section.replaceChildren(summary, ...tables);
  }
}
