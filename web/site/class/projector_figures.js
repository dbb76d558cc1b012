// What the projector view draws of a class, as rows for its plots: each run's value by group
// (with the student's nickname where the view has it), each group's mean with its 95 %
// interval, the tools' large run at the same settings, the predictions beside the results,
// and for Tamsel the class's runs averaged as Tamsel2 averages its runs, period by period,
// beside the tools' large run. Every number is the server's view, taken as it is.

export const kClassSource = "the class";
export const kToolsSource = "the tools";

/** @param {ClassView} view @returns {{group: string, value: number, label: string}[]} */
export function resultRows(view) {
  if (view.students) {
    return view.students.flatMap((student) => {
      if (!student.submitted || student.removed || student.value === null) return [];
      return [{ group: view.groups[student.group].name, value: student.value,
                label: student.nickname }];
    });
  }
  return view.groups.flatMap((group) => group.values.map((value) => ({
    group: group.name, value, label: "" })));
}

/**
 * The runs as a dot plot stacks them: equal values of a group one above the other, `level`
 * counting from 0.
 * @param {ClassView} view
 * @returns {{group: string, value: number, label: string, level: number}[]}
 */
export function stackedRuns(view) {
  /** @type {Map<string, number>} */
  const seen = new Map();
  return resultRows(view).map((row) => {
    const key = `${row.group}\u0000${row.value}`;
    const level = seen.get(key) ?? 0;
    seen.set(key, level + 1);
    return { ...row, level };
  });
}

/**
 * Each group's mean with its interval (low and high the same without one).
 * @param {ClassView} view
 * @returns {{group: string, mean: number, low: number, high: number, n: number}[]}
 */
export function meanRows(view) {
  return view.groups.flatMap((group) => {
    const results = group.results;
    if (results.n === 0 || results.mean === null) return [];
    const half = results.ci95 ?? 0;
    return [{ group: group.name, mean: results.mean, low: results.mean - half,
              high: results.mean + half, n: results.n }];
  });
}

/**
 * @param {ClassView} view
 * @returns {{group: string, mean: number, low: number, high: number, jobs: number}[]}
 */
export function largeRunRows(view) {
  return view.groups.flatMap((group) => {
    const large = group.largeRun;
    if (!large || large.mean === null) return [];
    const half = large.ci95 ?? 0;
    return [{ group: group.name, mean: large.mean, low: large.mean - half,
              high: large.mean + half, jobs: large.jobs }];
  });
}

/**
 * The students who predicted and whose run counts: the prediction against the result.
 * @param {ClassView} view
 * @returns {{group: string, prediction: number, value: number, label: string}[]}
 */
export function predictionRows(view) {
  return (view.students ?? []).flatMap((student) => {
    if (student.prediction === null || !student.submitted || student.removed ||
        student.value === null) return [];
    return [{ group: view.groups[student.group].name, prediction: student.prediction,
              value: student.value, label: student.nickname }];
  });
}

/**
 * Tamsel's averages by measure, observer group and period, from the class's runs and from the
 * tools' large run; a cell no run contributed to has no value (its line is broken there). The
 * measures and the observer's groups are named by the view.
 * @param {ClassView} view
 * @returns {{measure: string, observed: string, period: number, value: number | null,
 *            group: string, source: string}[]}
 */
export function runAverageRows(view) {
  if (view.figure !== "run-averages" || !view.figureNames) return [];
  const { measures, observed } = view.figureNames;
  /** @type {{measure: string, observed: string, period: number, value: number | null,
   *          group: string, source: string}[]} */
  const rows = [];
  /** @param {RunAverages | null | undefined} figure @param {string} group @param {string} source */
  const add = (figure, group, source) => {
    for (const cell of figure?.cells ?? []) {
      for (const measure of measures) {
        rows.push({ measure, observed: observed[cell.group - 1], period: cell.period,
                    value: cell[measure], group, source });
      }
    }
  };
  for (const group of view.groups) {
    add(group.figure, group.name, kClassSource);
    add(group.largeRun?.figure?.groups?.[0], group.name, kToolsSource);
  }
  return rows;
}

/**
 * The students' rows as the projector lists them: the nickname (or "a student"), the group
 * where the class is split, and the result.
 * @param {ClassView} view
 * @returns {{name: string, group: string, value: number | null, removed: boolean}[]}
 */
export function listedRuns(view) {
  return (view.students ?? []).filter((student) => student.submitted).map((student) => ({
    name: student.nickname || (student.hidden ? "(hidden)" : "a student"),
    group: view.groups.length > 1 ? view.groups[student.group].name : "",
    value: student.value,
    removed: student.removed,
  }));
}
