// What a program page's address asks for: `?seed=N` (every job draws the same numbers) and
// `?size=fit|100` (the window's size). A value the page cannot take is refused with one line
// and the program opens without it; the seed's line is the seed setting's own, from the
// module (ct_page_seed_refusal), the size's is written in the same words.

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
