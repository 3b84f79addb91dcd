#!/usr/bin/python3
"""The skipping rule of e2e.py, on small tests written for it: a test skips only when what it
needs is missing before it starts, and fails in CI even then; once started, every error and
every failed check is a failure, in CI or not; a test that checks nothing fails."""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

MODULE_FOLDER = pathlib.Path(__file__).resolve().parent
MISSING_TOOL = "letra-dni-no-such-tool"

# (what, the test's run() call and its main's body, status outside CI, status in CI)
CASES = [
    ("a tool is missing", f"run(main, tools=['{MISSING_TOOL}'])\n", 77, 1),
    ("a file is missing", "run(main, files=['/nonexistent/letra-dni'])\n", 77, 1),
    ("a module is missing", "run(main, modules=['letra_dni_no_such_module'])\n", 77, 1),
    ("all is there and every check holds", "run(main, tools=['sh'])\n", 0, 0),
    ("a check fails", "run(main)\ncheck(False, 'x')\n", 1, 1),
    ("an error once a process has started",
     "run(main)\nsession.start(['sleep', '30'])\nraise RuntimeError('no such element')\n", 1, 1),
    ("a tool missing once the test has started",
     f"run(main)\nsession.run('{MISSING_TOOL}')\n", 1, 1),
    ("a test that checks nothing", "run(main)\npass\n", 1, 1),
]


def script(call_and_body):
    call, body = (call_and_body.split("\n", 1) + [""])[:2]
    body = body or "check(True, 'the page answers')\n"
    return (f"import sys\nsys.path.insert(0, {str(MODULE_FOLDER)!r})\n"
            "from e2e import check, run\n\n\n"
            "def main(session):\n" + "".join(f"    {line}\n" for line in body.splitlines())
            + f"\n\n{call}\n")


class SkipRule(unittest.TestCase):
    def test_status_by_case(self):
        with tempfile.TemporaryDirectory() as folder:
            for what, call_and_body, outside_ci, in_ci in CASES:
                path = os.path.join(folder, "case.py")
                with open(path, "w") as file:
                    file.write(script(call_and_body))
                for ci, expected in (("", outside_ci), ("1", in_ci)):
                    env = {**os.environ, "CI": ci}
                    with self.subTest(what, ci=bool(ci)):
                        run = subprocess.run([sys.executable, path], env=env,
                                             capture_output=True, text=True, timeout=60)
                        self.assertEqual(run.returncode, expected, run.stdout + run.stderr)
                        if expected == 77:
                            self.assertIn("SKIP: missing", run.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
