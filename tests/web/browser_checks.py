"""What the browser tests share: a tally of checks that goes on past a failure (and counts
those an engine cannot make), the check that a site asked nothing of another origin, loaded
everything and threw nothing (from Chromium's own reports), and the check that a page's
resources all came from the site (in any engine, from the page's own timing entries)."""


class Failures:
    def __init__(self):
        self.passed = 0
        self.failed = []
        self.skipped = []

    def check(self, condition, what):
        if condition:
            self.passed += 1
        else:
            self.failed.append(what)
            print(f"FAIL: {what}", flush=True)
        return condition

    def skip(self, what, why):
        """A check this engine cannot make, said once."""
        line = f"{what}: {why}"
        if line not in self.skipped:
            self.skipped.append(line)
            print(f"skipped: {line}", flush=True)

    def summary(self):
        return (f"{self.passed} passed, {len(self.failed)} failed"
                + (f", {len(self.skipped)} skipped" if self.skipped else ""))


def check_resources(failures, engine, origin, what):
    """Every resource the page in `engine` loaded came from `origin` (or was made by the page
    itself), as the page's own resource timing entries name them."""
    names = engine.evaluate("performance.getEntriesByType('resource').map((entry) => entry.name)")
    for name in names:
        failures.check(name.startswith((origin + "/", f"blob:{origin}/", "data:")),
                       f"{what}: {name} stays on {origin}")
    return names


def check_requests(failures, browser, origin):
    """Over every protocol event the browser reported (Network and Runtime enabled)."""
    requests = [e["params"] for e in browser.events if e["method"] == "Network.requestWillBeSent"]
    failures.check(len(requests) > 0, "the browser reported its requests")
    for request in requests:
        url = request["request"]["url"]
        # blob: addresses of the site's origin are files the page made itself (downloads).
        failures.check(url.startswith((origin + "/", f"blob:{origin}/", "data:")),
                       f"request to {url} stays on {origin}")
    for event in browser.events:
        if event["method"] == "Network.responseReceived":
            response = event["params"]["response"]
            failures.check(response["status"] == 200,
                           f"{response['url']} answered {response['status']}")
        elif event["method"] == "Network.loadingFailed":
            failures.check(False, f"a request failed: {event['params'].get('errorText')}")
        elif event["method"] == "Runtime.exceptionThrown":
            details = event["params"]["exceptionDetails"]
            failures.check(False, f"a page threw: {details.get('exception', {}).get('description')}")
