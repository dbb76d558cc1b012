// What this browser keeps of its classes: the teacher's key of each class it started, and a
// student's token for the class joined, each under the class's code, so that a page opened
// again (a reload, the projector's window) finds them. Nothing else is kept: no name, no
// result. The keys go when the teacher forgets the class or the browser's site data are
// cleared.

const kTeacherKeys = "clarvel-tamsel-class-keys";
const kStudentTokens = "clarvel-tamsel-class-tokens";

/** @typedef {{getItem(name: string): string | null, setItem(name: string, value: string): void}} KeptStore */

/** @param {KeptStore} store @param {string} name @returns {Record<string, string>} */
function readAll(store, name) {
  try {
    const value = JSON.parse(store.getItem(name) ?? "{}");
    return value && typeof value === "object" ? value : {};
  } catch {
    return {};
  }
}

export class KeptSecrets {
  /** @param {KeptStore} store  localStorage, or a stand-in in tests */
  constructor(store) {
    this.store = store;
  }

  /** @param {"teacher" | "student"} who */
  all(who) {
    return readAll(this.store, who === "teacher" ? kTeacherKeys : kStudentTokens);
  }

  /** @param {"teacher" | "student"} who @param {string} code @returns {string | null} */
  get(who, code) {
    return this.all(who)[code] ?? null;
  }

  /** @param {"teacher" | "student"} who @param {string} code @param {string} secret */
  keep(who, code, secret) {
    const all = this.all(who);
    all[code] = secret;
    this.store.setItem(who === "teacher" ? kTeacherKeys : kStudentTokens, JSON.stringify(all));
  }

  /** @param {"teacher" | "student"} who @param {string} code */
  forget(who, code) {
    const all = this.all(who);
    delete all[code];
    this.store.setItem(who === "teacher" ? kTeacherKeys : kStudentTokens, JSON.stringify(all));
  }
}
