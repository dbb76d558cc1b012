// The offline file's start (clarvel-tamsel.html, built by web/tools/offline_file.py): it
// shows its index, or the page its address names (a program: #clarvel, #tamsel2, #tamsel1;
// a guide: #guide-clarvel, #guide-perception), and gives the program page the faces and the windows module it holds itself, so
// that opened from a disk it makes no request at all. It runs before the page's script.
"use strict";

(() => {
  const files = JSON.parse(document.getElementById("offline-files").textContent);
  const program = location.hash.slice(1);
  const shown = Object.hasOwn(files.titles, program) ? program : "index";
  // Only the page shown stays in the document: the others' elements would share its ids.
  for (const page of document.querySelectorAll("[data-offline-page]")) {
    if (page.dataset.offlinePage === shown) page.hidden = false;
    else page.remove();
  }
  if (shown !== "index") document.title = files.titles[shown];
  if (files.programs.includes(shown)) document.body.classList.add("program");

  const bytes = (base64) => Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  for (const face of files.faces) {
    document.fonts.add(new FontFace(face.family, bytes(face.data),
                                    { weight: String(face.weight), style: face.style }));
  }
  window.programPageModuleOptions = { wasmBinary: bytes(files.windowsModule) };
  // Another page of the file is the file opened anew at that page.
  // (A guide's own anchors, #what and the like, stay within the page shown.)
  window.addEventListener("hashchange", () => {
    const named = location.hash.slice(1);
    if (named === "" || Object.hasOwn(files.titles, named)) location.reload();
  });
})();
