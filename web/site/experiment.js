// The experiment page: the settings (from the form or the address), the plan the reports
// module reads from them, the run on every core (experiment_runner.js), the plots as jobs
// come back, the tools' CSV and JSON when it ends, and the plots of a report file opened
// from elsewhere. window.experimentPage is for the browser test.
"use strict";

(() => {
  const form = document.getElementById("experiment-form");
  const statusLine = document.getElementById("experiment-status");
  const progress = document.getElementById("experiment-progress");
  const progressText = document.getElementById("experiment-progress-text");
  const commandLine = document.getElementById("command-line");
  const runButton = document.getElementById("run");
  const stopButton = document.getElementById("stop");
  const csvLink = document.getElementById("download-csv");
  const jsonLink = document.getElementById("download-json");
  const fileInput = document.getElementById("report-file");
  const dropZone = document.getElementById("drop-zone");
  const fileStatus = document.getElementById("file-status");
  const plotsSource = document.getElementById("plots-source");
  const plotsArea = document.getElementById("plots");

  const kFields = {
    clarvel: ["shape", "bias", "turnover", "max_periods", "jobs"],
    tamsel2: ["rate", "dist", "runs", "jobs"],
  };
  const kLevels = 8;
  const kGroups = ["ingroup", "outgroup"];
  const kPeriods = 5;
  const kMeasures = ["M", "Pd", "Var"];
  // The plots are redrawn at most once a second while jobs come back, and never take more
  // than a twentieth of the time: the workers need the cores.
  const kRedrawMs = 1000;

  let reports = null;
  let current = null;  // the experiment on the page: its plan, runs, records and runner
  let endedWaiters = [];
  // The workers an experiment runs on: one per core, unless the address names a number
  // (workers=N, 1 to kMostWorkers), for tests and timings on a given count.
  const kMostWorkers = 64;
  let workersWanted = null;

  function say(text) {
    statusLine.textContent = text;
  }

  function call(name, ...texts) {
    const reply = JSON.parse(reports.ccall(name, "string", texts.map(() => "string"), texts));
    return reply;
  }

  // -- settings, the address and the plan -------------------------------------------------

  function model() {
    return form.elements.model.value;
  }

  function fieldset(name) {
    return document.getElementById(`${name}-settings`);
  }

  function input(modelName, field) {
    return fieldset(modelName).querySelector(`[name="${field}"]`);
  }

  function showModel() {
    for (const name of Object.keys(kFields)) fieldset(name).hidden = name !== model();
  }

  // The request the plan is read from: the form's texts as the user typed them.
  function request() {
    const name = model();
    const fields = { model: name };
    for (const field of kFields[name]) fields[field] = input(name, field).value;
    fields.seed = form.elements.seed.value.trim();
    if (input(name, "compare").checked) fields.compare = "1";
    return fields;
  }

  function planOf(fields) {
    return call("ct_experiment_plan", JSON.stringify(fields));
  }

  // The address of an experiment: its settings as the tools' files name them, lists kept
  // readable ("1%25,5%25"), so that a link runs the same experiment.
  function addressOf(plan) {
    const parts = [["model", plan.model]];
    for (const [field, text] of Object.entries(plan.texts)) parts.push([field, text]);
    parts.push(["jobs", String(plan.jobs)], ["seed", plan.seed]);
    if (plan.compare) parts.push(["compare", "1"]);
    return "?" + parts.map(([key, value]) =>
      `${key}=${encodeURIComponent(value).replace(/%2C/gi, ",")}`).join("&");
  }

  function fillForm(plan) {
    form.elements.model.value = plan.model;
    for (const [field, text] of Object.entries(plan.texts)) input(plan.model, field).value = text;
    input(plan.model, "jobs").value = String(plan.jobs);
    input(plan.model, "compare").checked = plan.compare;
    if (plan.seed !== null) form.elements.seed.value = plan.seed;
    showModel();
  }

  function showCommand(plan) {
    commandLine.textContent = `${plan.command} --format csv`;
  }

  // A seed from the clock, as the tools take one when none is given.
  function clockSeed() {
    return String(Date.now());
  }

  // -- the run ----------------------------------------------------------------------------

  function resetDownloads() {
    for (const link of [csvLink, jsonLink]) {
      if (link.href) URL.revokeObjectURL(link.href);
      link.removeAttribute("href");
      link.removeAttribute("download");
      link.setAttribute("aria-disabled", "true");
    }
  }

  function start() {
    if (current && current.runner && !current.runner.ended) return;
    if (!form.elements.seed.value.trim()) form.elements.seed.value = clockSeed();
    const plan = planOf(request());
    if (plan.error) {
      say(plan.error);
      return;
    }
    fillForm(plan);
    showCommand(plan);
    history.replaceState(null, "", addressOf(plan));
    resetDownloads();

    // Every combination; with the comparison, each Clarvel combination's twin without bias
    // after them, drawing from the same job seeds as the combination itself.
    const runs = plan.combinations.map((combination, c) => ({
      model: plan.model, inputs: combination.inputs, seedCombination: c, twinOf: null }));
    if (plan.compare && plan.model === "clarvel") {
      plan.combinations.forEach((combination, c) => runs.push({
        model: plan.model, inputs: { ...combination.inputs, bias: "0" }, seedCombination: c,
        twinOf: c }));
    }
    const total = runs.length * plan.jobs;
    const workers = Math.max(1, Math.min(workersWanted ?? navigator.hardwareConcurrency ?? 1,
                                         total));
    current = {
      plan,
      runs,
      total,
      done: 0,
      chunks: runs.map(() => []),
      records: runs.map(() => new Array(plan.jobs)),
      startedAt: performance.now(),
      workers,
      redrawPending: false,
      lastRedrawMs: 0,
    };
    progress.max = total;
    progress.value = 0;
    progressText.textContent = `0 of ${total} jobs`;
    runButton.disabled = true;
    stopButton.disabled = false;
    say(`Running ${total} jobs on ${workers} workers…`);
    plotsSource.textContent = `This page's experiment: ${plan.command}` +
      (plan.compare && plan.model === "clarvel" ? ", and each combination again without bias" : "");
    buildFigures(plan.model, plan.compare, false);
    const experiment = current;
    experiment.runner = new ExperimentRunner({
      runs, jobs: plan.jobs, seed: plan.seed, workers,
      onChunk: (runIndex, text, records) => chunkBack(experiment, runIndex, text, records),
      onEnd: (outcome) => ended(experiment, outcome),
    });
  }

  function chunkBack(experiment, runIndex, text, records) {
    experiment.chunks[runIndex].push(text);
    for (const record of records) experiment.records[runIndex][record.job] = record;
    experiment.done += records.length;
    progress.value = experiment.done;
    const elapsed = (performance.now() - experiment.startedAt) / 1000;
    const left = elapsed * (experiment.total - experiment.done) / experiment.done;
    progressText.textContent = `${experiment.done} of ${experiment.total} jobs` +
      (elapsed > 2 ? `, about ${Math.ceil(left)} s left` : "");
    scheduleRedraw(experiment);
  }

  function scheduleRedraw(experiment) {
    if (experiment.redrawPending) return;
    experiment.redrawPending = true;
    setTimeout(() => {
      experiment.redrawPending = false;
      if (experiment === current && !experiment.runner.ended) redraw(experiment);
    }, Math.max(kRedrawMs, 20 * experiment.lastRedrawMs));
  }

  function redraw(experiment) {
    const begun = performance.now();
    drawExperiment(experiment);
    experiment.lastRedrawMs = performance.now() - begun;
  }

  // The page's collection of records for the reports module: the text of every chunk as
  // the worker sent it, for the combinations asked for (not their twins).
  function collection(experiment) {
    const { plan } = experiment;
    const combinations = plan.combinations.map((combination, c) =>
      `{"settings":${JSON.stringify(combination.settings)},"chunks":[${experiment.chunks[c].join(",")}]}`);
    return `{"program":${JSON.stringify(plan.program)},"seed":"${plan.seed}",` +
           `"jobs":${plan.jobs},"combinations":[${combinations.join(",")}]}`;
  }

  function offerDownloads(experiment, stopped) {
    const { plan } = experiment;
    const asked = plan.combinations.length * plan.jobs;
    const finished = plan.combinations.reduce((sum, _, c) =>
      sum + experiment.records[c].filter((record) => record !== undefined).length, 0);
    const stem = `${plan.model}-seed${plan.seed}` +
      (stopped ? `-stopped-${finished}-of-${asked}-jobs` : "");
    const reply = call("ct_experiment_report", collection(experiment));
    if (reply.error) {
      say(reply.error);
      return false;
    }
    for (const [link, format, type] of [[csvLink, "csv", "text/csv"],
                                        [jsonLink, "json", "application/json"]]) {
      link.href = URL.createObjectURL(new Blob([reply[format]], { type }));
      link.download = `${stem}.${format}`;
      link.textContent = stopped ? `${format.toUpperCase()} (stopped: ${finished} of ${asked} jobs)`
                                 : format.toUpperCase();
      link.removeAttribute("aria-disabled");
    }
    return true;
  }

  // Runs what writes the files, keeping its time for the timings.
  function timed(experiment, write) {
    const begun = performance.now();
    const written = write();
    experiment.reportMs = performance.now() - begun;
    return written;
  }

  function ended(experiment, outcome) {
    runButton.disabled = false;
    stopButton.disabled = true;
    drawExperiment(experiment);
    experiment.seconds = (performance.now() - experiment.startedAt) / 1000;
    const seconds = experiment.seconds.toFixed(1);
    const used = experiment.runner.workersUsed.size;
    experiment.workersUsed = used;
    if (outcome.error) {
      say(outcome.error);
    } else if (experiment.done === 0) {
      say("stopped before any job finished: there is no result.");
    } else if (timed(experiment, () => offerDownloads(experiment, outcome.stopped))) {
      if (outcome.stopped) {
        say(`stopped: a partial result of ${experiment.done} of ${experiment.total} jobs, ` +
            `the jobs that finished on ${used} workers; its files and plots say so.`);
        plotsSource.textContent += ` (stopped: ${experiment.done} of ${experiment.total} jobs)`;
      } else {
        say(`done: ${experiment.total} jobs in ${seconds} s on ${used} workers.`);
      }
    }
    progressText.textContent = `${experiment.done} of ${experiment.total} jobs`;
    const waiting = endedWaiters;
    endedWaiters = [];
    for (const resolve of waiting) resolve();
  }

  // -- what the plots show ------------------------------------------------------------------

  let figures = {};

  // The figures of a model, emptied; with the comparison, its figures too.
  function buildFigures(modelName, compare, fromFile) {
    const stem = (name) => `${modelName}-${name}` +
      (current && !fromFile ? `-seed${current.plan.seed}` : "");
    const names = modelName === "clarvel"
      ? ["women-share", "mean-score", "periods", ...(compare ? ["women-share-difference",
                                                              "mean-score-difference"] : [])]
      : [...kMeasures, ...(compare ? kMeasures.map((m) => `${m}-difference`) : [])];
    figures = {};
    plotsArea.replaceChildren();
    for (const name of names) {
      figures[name] = new experimentPlots.Figure(`plot-${name}`, stem(name));
      plotsArea.append(figures[name].node);
    }
  }

  function meansTable(content, xName) {
    const columns = ["Combination", ...(content.facet ? ["Group"] : []), xName, "Mean",
                     "95 % CI low", "95 % CI high", "Jobs"];
    const rows = content.rows.map((row) => [row.label, ...(content.facet ? [row.facet] : []), row.x,
      row.mean, row.half === null ? null : row.mean - row.half,
      row.half === null ? null : row.mean + row.half, row.n]);
    return { columns, rows };
  }

  function showMeans(name, content, xName) {
    figures[name].show({ kind: "means", ...content, table: meansTable(content, xName) });
  }

  const levels = Array.from({ length: kLevels }, (_, i) => i + 1);
  const periods = Array.from({ length: kPeriods }, (_, i) => i + 1);

  function summaryRow(label, x, values, facet) {
    const s = experimentStats.summarize(values);
    return { label, x, facet, mean: s.mean, half: s.half, n: s.n };
  }

  // Clarvel's values of a job at each level: the women's share and the mean score.
  const clarvelMeasures = {
    share: (record, sizes, l) => record.women[l - 1] / sizes[l - 1],
    score: (record, sizes, l) => record.mean_score[l - 1],
  };

  function finishedRecords(records) {
    return records.filter((record) => record !== undefined && !record.unfinished);
  }

  function drawClarvel(experiment) {
    const { plan } = experiment;
    const labels = plan.combinations.map((c) => c.label);
    const byLevel = (measure) => plan.combinations.flatMap((combination, c) => {
      const jobs = finishedRecords(experiment.records[c]);
      return levels.map((l) => summaryRow(combination.label, l,
        jobs.map((record) => clarvelMeasures[measure](record, combination.level_sizes, l))));
    });
    const levelAxis = { xLabel: "Level", xTicks: levels, xDomain: [0.5, kLevels + 0.5], labels };
    showMeans("women-share", { title: "Women's share at the end of a job, by level",
                               yLabel: "Women's share", rows: byLevel("share"), ...levelAxis }, "Level");
    showMeans("mean-score", { title: "Mean score at the end of a job, by level",
                              yLabel: "Mean score", rows: byLevel("score"), ...levelAxis }, "Level");
    drawPeriods(plan.combinations.map((combination, c) => ({
      label: combination.label,
      periods: finishedRecords(experiment.records[c]).map((record) => record.periods) })), labels);
    if (!plan.compare) return;
    // The effect of the bias alone: each job less its twin without bias, on the same seed.
    const twin = (c) => plan.combinations.length + c;
    const differences = (measure) => plan.combinations.flatMap((combination, c) => {
      const pairs = [];
      experiment.records[c].forEach((record, j) => {
        const other = experiment.records[twin(c)][j];
        if (record && other && !record.unfinished && !other.unfinished) pairs.push([record, other]);
      });
      return levels.map((l) => summaryRow(combination.label, l, pairs.map(([a, b]) =>
        clarvelMeasures[measure](a, combination.level_sizes, l) -
        clarvelMeasures[measure](b, combination.level_sizes, l))));
    });
    showMeans("women-share-difference", {
      title: "Difference from no bias in the women's share, by level (paired by job seed)",
      yLabel: "Women's share less that without bias", rows: differences("share"),
      zeroRule: true, ...levelAxis }, "Level");
    showMeans("mean-score-difference", {
      title: "Difference from no bias in the mean score, by level (paired by job seed)",
      yLabel: "Mean score less that without bias", rows: differences("score"),
      zeroRule: true, ...levelAxis }, "Level");
  }

  // The histogram of the periods jobs took, on bins shared by every combination.
  function drawPeriods(series, labels) {
    const all = series.flatMap((s) => s.periods);
    if (all.length === 0) {
      figures.periods.show({ title: "Periods a job took", note: "No job has finished yet." });
      return;
    }
    const bins = d3.bin().thresholds(d3.thresholdSturges)(all);
    const thresholds = [bins[0].x0, ...bins.map((b) => b.x1)];
    const rows = [];
    const tableRows = [];
    for (const { label, periods: values } of series) {
      const counted = d3.bin().domain([thresholds[0], thresholds[thresholds.length - 1]])
        .thresholds(thresholds.slice(1, -1))(values);
      for (const bin of counted) {
        rows.push({ label, x1: bin.x0, x2: bin.x1, count: bin.length });
        tableRows.push([label, `${bin.x0} to ${bin.x1}`, bin.length]);
      }
    }
    figures.periods.show({
      kind: "histogram", title: "Periods a job took", xLabel: "Periods", yLabel: "Jobs",
      labels, rows, table: { columns: ["Combination", "Periods (from, below)", "Jobs"], rows: tableRows } });
  }

  function cellIndex(group, period) {
    return group * kPeriods + (period - 1);
  }

  function drawTamsel2(experiment) {
    const { plan } = experiment;
    const labels = plan.combinations.map((c) => c.label);
    const periodAxis = { xLabel: "Period", xTicks: periods, xDomain: [0.5, kPeriods + 0.5],
                         labels, facet: true, facets: kGroups };
    for (const measure of kMeasures) {
      const rows = plan.combinations.flatMap((combination, c) => {
        const jobs = experiment.records[c].filter((record) => record !== undefined);
        return kGroups.flatMap((group, g) => periods.map((p) => summaryRow(combination.label, p,
          jobs.map((record) => record[measure][cellIndex(g, p)]), group)));
      });
      showMeans(measure, { title: `${measure} by period, ingroup and outgroup`, yLabel: measure,
                           rows, ...periodAxis }, "Period");
      if (!plan.compare) continue;
      const differences = plan.combinations.flatMap((combination, c) => {
        const jobs = experiment.records[c].filter((record) => record !== undefined);
        return periods.map((p) => summaryRow(combination.label, p, jobs.map((record) =>
          record[measure][cellIndex(1, p)] - record[measure][cellIndex(0, p)])));
      });
      showMeans(`${measure}-difference`, {
        title: `${measure}: the outgroup's less the ingroup's, by period (paired within each job)`,
        yLabel: `${measure}, outgroup less ingroup`, rows: differences, zeroRule: true,
        ...periodAxis, facet: false }, "Period");
    }
  }

  function drawExperiment(experiment) {
    if (experiment !== current) return;
    if (experiment.plan.model === "clarvel") drawClarvel(experiment); else drawTamsel2(experiment);
  }

  // -- a report from elsewhere --------------------------------------------------------------

  // Means and their intervals from a report's summaries: mean, sd and the jobs behind them.
  function reportRow(label, x, summary, n, facet) {
    const mean = summary.mean;
    return { label, x, facet, mean, half: mean === null ? null : experimentStats.interval(summary.sd, n), n };
  }

  function drawReport(name, report, read) {
    const clarvel = read.program === "clarvel-cli";
    const labels = read.entries.map((entry) => entry.label);
    buildFigures(clarvel ? "clarvel" : "tamsel2", false, true);
    const seeds = [...new Set(read.entries.map((entry) => entry.seed))].join(", ");
    plotsSource.textContent = `From ${name}, written by ${read.program}: ` +
      `${read.entries.length} combinations, seed ${seeds}` +
      (read.stopped ? " (a stopped run: each result is of the jobs that had finished)" : "");
    if (clarvel) {
      const levelAxis = { xLabel: "Level", xTicks: levels, xDomain: [0.5, kLevels + 0.5], labels };
      const byLevel = (field) => report.results.flatMap((result, i) => result.levels.map((level) =>
        reportRow(read.entries[i].label, level.level, level[field], read.entries[i].finished)));
      showMeans("women-share", { title: "Women's share at the end of a job, by level",
                                 yLabel: "Women's share", rows: byLevel("women_share"), ...levelAxis }, "Level");
      showMeans("mean-score", { title: "Mean score at the end of a job, by level",
                                yLabel: "Mean score", rows: byLevel("mean_score"), ...levelAxis }, "Level");
      figures.periods.show({
        title: "Periods a job took",
        note: "A report holds the periods' mean, sd, min and max, not each job's periods, so " +
              "their histogram cannot be drawn from it: run the experiment on this page for it. " +
              "Nor can the comparison with no bias, which pairs each job with its twin." });
    } else {
      const periodAxis = { xLabel: "Period", xTicks: periods, xDomain: [0.5, kPeriods + 0.5],
                           labels, facet: true, facets: kGroups };
      for (const measure of kMeasures) {
        const rows = report.results.flatMap((result, i) => result.cells.map((cell) =>
          reportRow(read.entries[i].label, cell.period, cell[measure], read.entries[i].finished,
                    kGroups[cell.group - 1])));
        showMeans(measure, { title: `${measure} by period, ingroup and outgroup`, yLabel: measure,
                             rows, ...periodAxis }, "Period");
      }
    }
  }

  async function openReport(file) {
    fileStatus.classList.remove("refused");
    let text;
    try {
      text = await file.text();
    } catch (error) {
      fileStatus.classList.add("refused");
      fileStatus.textContent = `'${file.name}' cannot be read: ${error.message}`;
      return;
    }
    const read = call("ct_read_tool_report", file.name, text);
    if (read.error) {
      fileStatus.classList.add("refused");
      fileStatus.textContent = read.error;
      return;
    }
    if (current && current.runner && !current.runner.ended) current.runner.stop();
    current = null;
    drawReport(file.name, JSON.parse(text), read);
    fileStatus.textContent = `Showing ${file.name}.`;
  }

  // -- start --------------------------------------------------------------------------------

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    start();
  });
  stopButton.addEventListener("click", () => {
    if (current && current.runner) current.runner.stop();
  });
  for (const radio of form.elements.model) radio.addEventListener("change", showModel);
  form.addEventListener("input", () => {
    const plan = planOf(request());
    commandLine.textContent = plan.error ? plan.error : `${plan.command} --format csv`;
  });
  fileInput.addEventListener("change", () => {
    if (fileInput.files.length > 0) openReport(fileInput.files[0]);
  });
  dropZone.addEventListener("dragover", (event) => {
    event.preventDefault();
    dropZone.classList.add("dragging");
  });
  dropZone.addEventListener("dragleave", () => dropZone.classList.remove("dragging"));
  dropZone.addEventListener("drop", (event) => {
    event.preventDefault();
    dropZone.classList.remove("dragging");
    if (event.dataTransfer.files.length > 0) openReport(event.dataTransfer.files[0]);
  });

  const ready = createReports().then((module) => {
    reports = module;
    // Each model's fields start at the tools' standard values; the address then gives
    // whatever it names.
    for (const name of Object.keys(kFields)) fillForm(planOf({ model: name }));
    const address = new URLSearchParams(location.search);
    const wanted = address.get("model") || "clarvel";
    const fields = { model: wanted };
    for (const [key, value] of address) {
      if (key !== "model" && key !== "run" && key !== "workers") fields[key] = value;
    }
    if (address.has("workers")) {
      const count = Number(address.get("workers"));
      if (!Number.isInteger(count) || count < 1 || count > kMostWorkers) {
        say(`workers: '${address.get("workers")}' is not allowed; allowed: a whole number ` +
            `from 1 to ${kMostWorkers}`);
        return;
      }
      workersWanted = count;
    }
    const plan = planOf(fields);
    if (plan.error) {
      form.elements.model.value = kFields[wanted] ? wanted : "clarvel";
      showModel();
      say(plan.error);
      return;
    }
    fillForm(plan);
    showCommand(plan);
    ExperimentRunner.warmWorkers(workersWanted ?? navigator.hardwareConcurrency ?? 1);
    say("Ready.");
    if (address.has("run")) start();
  }, (error) => {
    say(`The reports module did not load: ${error}`);
    throw error;
  });

  window.experimentPage = {
    ready,
    // Resolves once the experiment running now has ended (at once if none is).
    whenEnded() {
      if (!current || !current.runner || current.runner.ended) return Promise.resolve();
      return new Promise((resolve) => endedWaiters.push(resolve));
    },
    // What the test reads of the experiment on the page.
    facts() {
      if (!current) return null;
      return { done: current.done, total: current.total, workers: current.workers,
               workersUsed: current.runner ? current.runner.workersUsed.size : 0,
               seconds: current.seconds ?? null, reportMs: current.reportMs ?? null };
    },
    stop() {
      if (current && current.runner) current.runner.stop();
    },
    // The address of the experiment the form holds now, for the Share control: with a seed,
    // so that everyone who opens it runs the same jobs.
    address() {
      if (!reports) return null;
      if (!form.elements.seed.value.trim()) form.elements.seed.value = clockSeed();
      const plan = planOf(request());
      return plan.error ? null : location.pathname + addressOf(plan);
    },
  };
})();
