#!/usr/bin/python3
"""A class with the real parts: the class server on loopback with its SQLite database and the
built site, the teacher's page and the projector view in Chromium, and students in Chromium,
Firefox and WebKitGTK, each joining on the student's page with the code, predicting, opening
the program page at the class's settings and sending the run. Checks:
  - the teacher starts a split class, sees its code, the students' address and its QR code;
  - every student's run arrives on the teacher's page and the projector view; in the middle
    the server is killed (SIGKILL) and started again: the projector and the teacher's page
    open new channels by themselves and catch up with every run;
  - the class's CSV and JSON, downloaded from the teacher's page, are byte for byte what
    clarvel-cli writes for the command line the page gives (the students' seeds);
  - hiding a nickname and removing a run reach the projector;
  - no request leaves the server's origin (Chromium's own reports, and every engine's timing
    entries), and no page threw.
With CT_SCREENSHOT_DIR set, saves class-projector.png. Exits 77 (skipped) with one line where
the site is not built or Chromium is missing; an engine not installed is skipped.

  class_in_browsers_test.py --server BUILD/class/clarvel-tamsel-class --site build/web
                            --clarvel-cli BUILD/cli/clarvel/clarvel-cli
"""

import argparse
import base64
import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "web", "drivers"))
sys.path.insert(0, os.path.join(HERE, "..", "web"))
sys.path.insert(0, HERE)
import engines  # noqa: E402
from browser_checks import Failures, check_resources  # noqa: E402
from server_under_test import Server  # noqa: E402

SKIPPED = 77
STUDENT_ENGINES = ("chromium", "firefox", "webkit")
STUDENTS_EACH = 2


def await_true(engine, expression, what, timeout=60.0):
    """The expression's value once it is truthy, polled; AssertionError after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        value = engine.evaluate(expression)
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what}: not within {timeout:.0f} s (last: {value!r})")
        time.sleep(0.1)


def page_ready(engine, what):
    """The class page's start awaited; a module script may run a moment after the load event."""
    await_true(engine, "!!window.classPage", f"{what}: the page's script")
    engine.evaluate("window.classPage.ready")


def text_of(element_id):
    return f"(document.getElementById('{element_id}')?.textContent ?? '')"


def start_class(teacher, origin, failures):
    teacher.open(f"{origin}/class.html")
    page_ready(teacher, "the teacher's page")
    teacher.evaluate("""(() => {
      const select = document.getElementById('activity');
      select.value = 'clarvel-split';
      select.dispatchEvent(new Event('change'));
      document.getElementById('start-button').click();
      return true; })()""")
    code = await_true(teacher, text_of("join-code"), "the join code on the teacher's page")
    failures.check(len(code.replace("-", "")) == 8, f"the join code {code!r} has 8 characters")
    key = teacher.evaluate(
        f"JSON.parse(localStorage.getItem('clarvel-tamsel-class-keys'))['{code.replace('-', '')}']")
    failures.check(isinstance(key, str) and len(key) == 32, "the teacher's key kept in the browser")
    address = teacher.evaluate("document.getElementById('join-address').href")
    failures.check(address.endswith(f"?code={code.replace('-', '')}"),
                   f"the students' address {address} carries the code")
    failures.check(teacher.evaluate(
        "!!document.querySelector('#join-qr svg[aria-label^=\"QR code of the address\"]')"),
        "the join code's QR code is drawn")
    await_true(teacher, "window.classPage.state() === 'live'", "the teacher's page live")
    return code.replace("-", ""), key


def open_projector(projector, origin, code, key):
    projector.open(f"{origin}/class.html")
    projector.evaluate(f"""(() => {{
      localStorage.setItem('clarvel-tamsel-class-keys', JSON.stringify({{'{code}': '{key}'}}));
      return true; }})()""")
    projector.open(f"{origin}/class.html?projector={code}")
    page_ready(projector, "the projector")
    await_true(projector, "window.classPage.state() === 'live'", "the projector live")


def submitted(engine):
    return ("(() => { const v = window.classPage.view(); if (!v) return -1; "
            "return v.groups.reduce((n, g) => n + g.submitted, 0); })()")


def student_session(browser, origin, code, index, run_program, failures):
    """One student on the student's page: join, predict, (the program page,) send the run."""
    nickname = f"{browser.name}-{index}"
    browser.open(f"{origin}/join.html?code={code}")
    browser.evaluate("(() => { localStorage.clear(); return true; })()")
    browser.open(f"{origin}/join.html?code={code}")
    page_ready(browser, nickname)
    failures.check(browser.evaluate("document.getElementById('code').value") == code,
                   f"{nickname}: the code from the address fills the form")
    browser.evaluate(f"""(() => {{
      document.getElementById('nickname').value = '{nickname}';
      document.getElementById('join-button').click();
      return true; }})()""")
    await_true(browser, "!document.getElementById('joined').hidden", f"{nickname}: joined")
    link = browser.evaluate("document.getElementById('run-link').href")
    failures.check("/clarvel.html?shape=pyramid&bias=" in link and "&seed=" in link,
                   f"{nickname}: the run's link {link} carries the settings and the seed")
    browser.evaluate("""(() => {
      document.getElementById('prediction').value = '22.5';
      document.getElementById('prediction-button').click();
      return true; })()""")
    await_true(browser, f"{text_of('prediction-status')} === 'Your prediction is kept.'",
               f"{nickname}: the prediction kept")
    if run_program:
        seed = link.rsplit("seed=", 1)[1]
        browser.open(link)
        status = await_true(browser, f"{text_of('page-status')}.includes('Seed {seed}')",
                            f"{nickname}: the program page at the class's seed")
        failures.check(status, f"{nickname}: the program page opened with the seed {seed}")
        # The window stands at the class's settings: the run's address it gives names them.
        asked = browser.evaluate(f"Object.fromEntries(new URL({json.dumps(link)}).searchParams)")
        stands = browser.evaluate(
            "Object.fromEntries(new URL(window.programPage.page.address(), location.href)"
            ".searchParams)")
        failures.check(all(stands.get(key) == value for key, value in asked.items()),
                       f"{nickname}: the window stands at the class's settings and seed "
                       f"({stands}, asked {asked})")
        said = browser.evaluate(text_of("page-status"))
        failures.check("not allowed" not in said and "started without" not in said,
                       f"{nickname}: the program page took the class's settings ({said})")
        # Back on the student's page, which finds the student's place again.
        browser.open(f"{origin}/join.html?code={code}")
        page_ready(browser, nickname)
        await_true(browser, "!document.getElementById('joined').hidden",
                   f"{nickname}: the place found again")
    browser.evaluate("(() => { document.getElementById('send-run').click(); return true; })()")
    await_true(browser, f"{text_of('run-status')} === 'Your run is in.'", f"{nickname}: the run in")
    own = browser.evaluate(text_of("own-result"))
    failures.check(own.startswith("Your run: the women's share") and "you predicted 22.5 %" in own,
                   f"{nickname}: own result shown ({own})")
    await_true(browser, f"{text_of('class-result')}.includes('95 % interval') || "
                        f"{text_of('class-result')}.includes('run)')",
               f"{nickname}: the class's result beside it")
    check_resources(failures, browser, origin, f"{nickname}'s page")


def downloaded(teacher, button):
    """The text of the file the teacher's page downloads with that button."""
    teacher.evaluate("""(() => {
      window.testDownloads = [];
      if (!window.testDownloadsHooked) {
        const original = URL.createObjectURL.bind(URL);
        URL.createObjectURL = (blob) => { window.testDownloads.push(blob); return original(blob); };
        window.testDownloadsHooked = true;
      }
      return true; })()""")
    teacher.evaluate(f"(() => {{ document.getElementById('{button}').click(); return true; }})()")
    await_true(teacher, "window.testDownloads.length === 1", f"the download of {button}")
    return teacher.evaluate("window.testDownloads[0].text()")


def compare_with_tool(teacher, tool, failures):
    command = await_true(teacher, "window.classPage.view()?.command",
                         "the tools' command line for the class")
    words = command.split()
    failures.check(words[0] == "clarvel-cli" and "--bias" in words and "1%,5%" in words,
                   f"the command line {command} runs both groups")
    for button, form in (("export-csv", "csv"), ("export-json", "json")):
        page = downloaded(teacher, button)
        expected = subprocess.run([tool, *words[1:], "--format", form], capture_output=True,
                                  text=True, check=True).stdout
        failures.check(page == expected,
                       f"the class's {form.upper()} is byte for byte clarvel-cli's "
                       f"({len(page)} and {len(expected)} bytes)")


def check_origin(failures, chromium, origin):
    host = origin.split("//", 1)[1]
    for event in chromium.browser.events:
        if event["method"] == "Network.requestWillBeSent":
            url = event["params"]["request"]["url"]
            failures.check(url.startswith((origin + "/", f"blob:{origin}/", "data:")),
                           f"request to {url} stays on {origin}")
        elif event["method"] == "Network.webSocketCreated":
            url = event["params"]["url"]
            failures.check(url.startswith(f"ws://{host}/"), f"channel {url} stays on {origin}")
        elif event["method"] == "Runtime.exceptionThrown":
            details = event["params"]["exceptionDetails"]
            failures.check(False, f"a page threw: {details.get('exception', {}).get('description')}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--server", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--clarvel-cli", required=True)
    args = parser.parse_args()
    for page in ("class.html", "join.html", "clarvel.html"):
        if not os.path.isfile(os.path.join(args.site, page)):
            print(f"skipped: {args.site} holds no {page}: `./dev build web` builds the site")
            return SKIPPED
    if not engines.installed("chromium"):
        print("skipped: Chromium is not installed")
        return SKIPPED
    failures = Failures()
    shots = os.environ.get("CT_SCREENSHOT_DIR")
    with Server(args.server, args.site) as server:
        origin = server.origin
        with engines.start("chromium") as teacher, engines.start("chromium") as projector:
            teacher.viewport(1280, 900)
            projector.viewport(1400, 1000)
            code, key = start_class(teacher, origin, failures)
            open_projector(projector, origin, code, key)
            done = 0
            for name in STUDENT_ENGINES:
                if not engines.installed(name):
                    failures.skip(f"students in {name}", "not installed")
                    continue
                if done == STUDENTS_EACH:
                    # In the middle of the class: the server killed and started again.
                    version = projector.evaluate("window.classPage.view().version")
                    server.kill()
                    await_true(projector, "window.classPage.state() === 'reconnecting'",
                               "the projector sees the server gone")
                    server.start()
                    await_true(projector, f"window.classPage.state() === 'live' && "
                                          f"window.classPage.view().version >= {version}",
                               "the projector back on a new channel by itself")
                    await_true(teacher, "window.classPage.state() === 'live'",
                               "the teacher's page back on a new channel by itself")
                with engines.start(name) as browser:
                    for index in range(STUDENTS_EACH):
                        student_session(browser, origin, code, index,
                                        run_program=index == 0,
                                        failures=failures)
                        done += 1
            # The projector has every run, after the restart as before it.
            await_true(projector, f"{submitted(projector)} === {done}",
                       f"the projector showing all {done} runs")
            await_true(teacher, f"{submitted(teacher)} === {done}", "the teacher's page too")
            failures.check(projector.evaluate(
                "document.querySelectorAll('#projector-plots .projector-plot > [role=img]').length") >= 2,
                "the projector draws its plots")
            failures.check(projector.evaluate(
                "document.querySelectorAll('#projector-runs li').length") == done,
                "the projector lists every run")
            if done % 2 == 0:
                compare_with_tool(teacher, args.clarvel_cli, failures)
            else:
                failures.skip("the byte comparison", "the groups are of different sizes")
            if shots:
                os.makedirs(shots, exist_ok=True)
                height = projector.evaluate("document.documentElement.scrollHeight")
                shot = projector.browser.send("Page.captureScreenshot", {
                    "format": "png", "captureBeyondViewport": True,
                    "clip": {"x": 0, "y": 0, "width": 1400, "height": height, "scale": 1}})
                with open(os.path.join(shots, "class-projector.png"), "wb") as picture:
                    picture.write(base64.b64decode(shot["data"]))
            # The teacher hides the first nickname and removes the second run.
            rows = teacher.evaluate("window.classPage.view().students.map((s) => s.id)")
            teacher.evaluate(f"""(() => {{
              const row = (id) => document.querySelector(`tr[data-student="${{id}}"]`);
              row({rows[0]}).querySelectorAll('button')[0].click();
              row({rows[1]}).querySelectorAll('button')[1].click();
              return true; }})()""")
            await_true(projector, "(() => { const s = window.classPage.view().students; "
                                  "return s[0].hidden && s[1].removed; })()",
                       "the hidden nickname and the removed run on the projector")
            failures.check(projector.evaluate(
                "document.getElementById('projector-runs').textContent.includes('(hidden)')"),
                "the projector shows the nickname hidden")
            check_origin(failures, teacher, origin)
            check_origin(failures, projector, origin)
    print(f"class in browsers: {failures.summary()}")
    return 1 if failures.failed else 0


if __name__ == "__main__":
    sys.exit(main())
