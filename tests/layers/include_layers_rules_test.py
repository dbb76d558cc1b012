#!/usr/bin/env python3
"""The layer check itself, on small trees made for it: each planted include is refused or
taken as its rule says, and the check's verdict is its exit status."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "include_layers_test.py")

# Every file of the fixture tree, each including nothing.
FILES = [
    "common/rounding.h",
    "common/report/report.h",
    "common/ui/canvas.h",
    "organisation/model/organisation.h",
    "organisation/ui/clarvel_layout.h",
    "perception/model/job_state.h",
    "perception/model/tamsel2_job.h",
    "perception/ui/tamsel2_run_control.h",
    "desktop/common/desktop_window.h",
    "web/modules/page_program.h",
    "cli/common/options.h",
    "class/activities.h",
    "registry/model_list.h",
    "tests/support/fake_window.h",
]

# (includer, included, refused)
CASES = [
    ("organisation/model/organisation.h", "common/rounding.h", False),
    ("organisation/model/organisation.h", "organisation/ui/clarvel_layout.h", True),
    ("organisation/model/organisation.h", "perception/model/job_state.h", True),
    ("organisation/model/organisation.h", "common/report/report.h", False),
    ("common/rounding.h", "common/report/report.h", True),
    ("common/ui/canvas.h", "organisation/ui/clarvel_layout.h", True),
    ("organisation/ui/clarvel_layout.h", "common/ui/canvas.h", False),
    ("perception/model/tamsel2_job.h", "perception/ui/tamsel2_run_control.h", True),
    ("perception/ui/tamsel2_run_control.h", "perception/model/tamsel2_job.h", False),
    ("web/modules/page_program.h", "organisation/ui/clarvel_layout.h", False),
    ("web/modules/page_program.h", "cli/common/options.h", True),
    ("desktop/common/desktop_window.h", "web/modules/page_program.h", True),
    ("cli/common/options.h", "tests/support/fake_window.h", True),
    ("class/activities.h", "organisation/model/organisation.h", False),
    ("class/activities.h", "common/report/report.h", False),
    ("class/activities.h", "cli/common/options.h", True),
    ("class/activities.h", "web/modules/page_program.h", True),
    ("web/modules/page_program.h", "class/activities.h", True),
    ("registry/model_list.h", "organisation/model/organisation.h", False),
    ("registry/model_list.h", "perception/model/job_state.h", False),
    ("organisation/model/organisation.h", "registry/model_list.h", True),
    ("cli/common/options.h", "registry/model_list.h", False),
    ("tests/support/fake_window.h", "desktop/common/desktop_window.h", False),
]


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class IncludeLayers(unittest.TestCase):
    def tree(self, plant):
        """A fixture tree whose files include nothing, but for `plant(root)`."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        for path in FILES:
            os.makedirs(os.path.join(folder.name, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(folder.name, path), "w", encoding="utf-8") as file:
                file.write("#pragma once\n")
        plant(folder.name)
        return folder.name

    def test_each_planted_include_is_judged_by_its_rule(self):
        for includer, included, refused in CASES:
            with self.subTest(includer=includer, included=included):
                def plant(root):
                    with open(os.path.join(root, includer), "a", encoding="utf-8") as file:
                        file.write(f'#include "{included}"\n')
                result = run_check(self.tree(plant))
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                if refused:
                    self.assertIn(f'{includer}:2:', result.stdout)

    def test_includes_the_check_reads_as_files_or_passes_over(self):
        # (file, planted line, refused, the reason's words)
        cases = [
            ("organisation/model/organisation.h", '#include "../ui/clarvel_layout.h"',
             True, "a higher layer"),
            ("common/rounding.h", '#include "common/gone.h"', True, "is no file of the project"),
            ("common/rounding.h", "#include <organisation/ui/clarvel_layout.h>", False, ""),
        ]
        for path, line, refused, reason in cases:
            with self.subTest(path=path, line=line):
                def plant(root):
                    with open(os.path.join(root, path), "a", encoding="utf-8") as file:
                        file.write(line + "\n")
                result = run_check(self.tree(plant))
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                self.assertIn(reason, result.stdout)


if __name__ == "__main__":
    unittest.main()
