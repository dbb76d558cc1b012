// The offline file's start (clarvel-tamsel.html, built by web/tools/offline_file.py): it
// shows its index, or the page its address names (a program: #clarvel, #tamsel2, #tamsel1;
// a guide: #guide-clarvel, #guide-perception), and gives the program page the faces and the windows module it holds itself, so
// that opened from a disk it makes no request at all. It runs before the page's script.

import { bytesOf, shownPage } from "./offline/offline_pages.js";

/**
 * @typedef {object} OfflineFiles  what the file holds, as JSON in #offline-files
 * @property {Record<string, string>} titles  each page's title by its name (programs, guides)
 * @property {string[]} programs  the pages that are programs' windows
 * @property {{family: string, weight: number, style: string, data: string}[]} faces
 * @property {string} windowsModule  base64
 */

const holder = document.getElementById("offline-files");
/** @type {OfflineFiles} */
const files = JSON.parse(holder ? holder.textContent || "" : "");
const shown = shownPage(files.titles, location.hash);
// Only the page shown stays in the document: the others' elements would share its ids.
for (const page of document.querySelectorAll("[data-offline-page]")) {
  if (!(page instanceof HTMLElement)) continue;
  if (page.dataset.offlinePage === shown) page.hidden = false;
  else page.remove();
}
if (shown !== "index") document.title = files.titles[shown];
if (files.programs.includes(shown)) document.body.classList.add("program");
for (const face of files.faces) {
  document.fonts.add(new FontFace(face.family, bytesOf(face.data),
                                  { weight: String(face.weight), style: face.style }));
}
window.programPageModuleOptions = { wasmBinary: bytesOf(files.windowsModule) };
// Another page of the file is the file opened anew at that page; a guide's own anchors (#what
// and the like) stay within the page shown.
window.addEventListener("hashchange", () => {
  const named = location.hash.slice(1);
  if (named === "" || Object.hasOwn(files.titles, named)) location.reload();
});
