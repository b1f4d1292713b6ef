"""Runs one file of the Python module's tests with pytest, as ctest does.

A test whose package is missing skips with a line that says why; when
pytest or numpy is missing, or every test of the file skipped, the exit code
is 77, which ctest counts as a skip.
  usage: python3 run.py TEST_FILE
"""

import importlib.util
import sys

SKIPPED = 77


def missing(module, package):
    if importlib.util.find_spec(module) is None:
        print(f"SKIPPED: the Python module's tests need {module} (apt-get install {package})")
        return True
    return False


class Outcomes:
    def __init__(self):
        self.passed = self.skipped = 0

    def pytest_runtest_logreport(self, report):
        if report.passed and report.when == "call":
            self.passed += 1
        elif report.skipped:
            self.skipped += 1


def main(test_file):
    if missing("pytest", "python3-pytest") or missing("numpy", "python3-numpy"):
        return SKIPPED
    import pytest

    outcomes = Outcomes()
    code = pytest.main([test_file, "-q", "-rs", "-p", "no:cacheprovider"], plugins=[outcomes])
    if code == 0 and outcomes.passed == 0 and outcomes.skipped > 0:
        return SKIPPED
    return int(code)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
