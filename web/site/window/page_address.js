// What a program page's address asks for: the window's settings in the model's own names and
// the pace beside the window (which the module reads and refuses, ct_page_read_address), the
// seed (every job draws the same numbers) and `?size=fit|100` (the window's size). A value the
// page cannot take is refused with one line and the program opens without it; the settings',
// the pace's and the seed's lines are the module's, the size's is written in the same words.
// The address of the run as the window stands is made here from what the module's layout
// names ("page"), so that the page writes no setting's name of its own.

export const kSizeChoices = /** @type {const} */ (["fit", "100"]);

/** @typedef {typeof kSizeChoices[number]} SizeChoice */

/**
 * The seed as given (empty for none), and the size asked for (null for none or a refused
 * one) with the line that refuses it.
 * @param {string} search  the address's query, as location.search gives it
 */
export function addressSettings(search) {
  const query = new URLSearchParams(search);
  const seed = query.get("seed") || "";
  const asked = query.get("size");
  /** @type {SizeChoice | null} */
  let size = null;
  let sizeRefusal = "";
  if (asked !== null) {
    const choice = kSizeChoices.find((name) => name === asked);
    if (choice) size = choice;
    else sizeRefusal = `size: '${asked}' is not allowed; allowed: ${kSizeChoices.join(" or ")}`;
  }
  return { seed, size, sizeRefusal };
}

/**
 * What the status line says of a refused value.
 * @param {string} refusal
 */
export function refusedNote(refusal) {
  return `${refusal}. The program started without it.`;
}

/**
 * The address's keys and values, as the module reads them.
 * @param {string} search
 * @returns {Record<string, string>}
 */
export function addressValues(search) {
  return Object.fromEntries(new URLSearchParams(search));
}

/**
 * The query of the run as the window stands: each radio group's setting at the item chosen, the
 * seed where there is one, and the pace where it is not the program's own; then the keys of
 * `search` the run does not name (the window's size), as they were.
 * @param {PageLayout} page  what the module names the address's keys and values by
 * @param {(radioGroup: string) => number} itemIndex  the item chosen, from 0; -1 for none
 * @param {string} seed  "" for none
 * @param {number} pace  milliseconds a period is held; 0 the program's own
 * @param {string} [search]  the address's query now
 */
export function runQuery(page, itemIndex, seed, pace, search = "") {
  const query = new URLSearchParams();
  for (const setting of page.settings) {
    const name = setting.names[itemIndex(setting.radioGroup)];
    if (name !== undefined) query.set(setting.field, name);
  }
  if (seed) query.set(page.seed, seed);
  const picked = page.pace.paces.find((one) => one.milliseconds === pace);
  if (picked && picked.name !== page.pace.standard) query.set(page.pace.field, picked.name);
  for (const [key, value] of new URLSearchParams(search)) {
    if (!query.has(key) && !isRunKey(page, key)) query.append(key, value);
  }
  const text = query.toString();
  return text ? `?${text}` : "";
}

/**
 * Whether the address's key is one the run writes itself (a standard pace is left out).
 * @param {PageLayout} page
 * @param {string} key
 */
function isRunKey(page, key) {
  return key === page.seed || key === page.pace.field ||
         page.settings.some((setting) => setting.field === key);
}

/**
 * What an address reproduces, in a sentence for the Share panel: with a seed, the same job;
 * without one, the settings alone.
 * @param {PageLayout} page
 * @param {string} search
 */
export function reproducedBy(page, search) {
  const query = new URLSearchParams(search);
  const settings = page.settings.filter((setting) => query.has(setting.field))
    .map((setting) => `${setting.field} ${query.get(setting.field)}`);
  const held = settings.length ? `the window's settings (${settings.join(", ")})` : "";
  const pace = query.get(page.pace.field);
  const paced = pace ? `, the pace (${pace} a ${page.lesson.paceUnit})` : "";
  const seed = query.get(page.seed);
  if (seed) {
    return `This address opens ${held}${paced} and the seed ${seed}: a job started with these ` +
           "settings draws the same numbers for everyone who opens it, and ends with the same " +
           "charts and tables, as long as nobody changes a setting during the job.";
  }
  return `This address opens ${held}${paced}, but no seed: every job draws new numbers, so ` +
         "each person's job ends differently.";
}
