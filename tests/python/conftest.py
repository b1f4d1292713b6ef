"""What the Python module's tests share: the module, the command line to
hold it against, the real files of other software, and the reasons of the
tests that skip, each on a line "SKIPPED: why" at the end of the run."""

import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("SPCCONV_SOURCE_DIR", pathlib.Path(__file__).resolve().parents[2]))
REALDATA = SOURCE.parent / "shared" / "realdata"
EXAMPLES = SOURCE / "examples"


@pytest.fixture(scope="session")
def spcconv():
    import spcconv as module  # built beside the tests: failing to import it is a failure

    return module


@pytest.fixture(scope="session")
def program():
    """Runs the command line: program(args..., cwd=...) -> CompletedProcess."""
    path = os.environ.get("SPCCONV_PROGRAM")
    if not path or not os.access(path, os.X_OK):
        pytest.skip("SPCCONV_PROGRAM names no spcconv program to hold the module against")

    def run(*args, cwd=None):
        return subprocess.run([path, *map(str, args)], cwd=cwd, capture_output=True, text=True, errors="replace")

    return run


def real_files():
    """The real SPC and JCAMP-DX files of other software, in order."""
    if not REALDATA.is_dir():
        return []
    files = [p for folder in (REALDATA, REALDATA / "jcamp") for p in folder.iterdir()]
    return sorted(str(p) for p in files if p.suffix.lower() in (".spc", ".jdx", ".dx", ".jcamp", ".jcm"))


@pytest.fixture(scope="session")
def realdata():
    files = real_files()
    if not files:
        pytest.skip(f"the real SPC and JCAMP-DX files of other software are not at {REALDATA}")
    return files


def pytest_terminal_summary(terminalreporter):
    reasons = set()
    for report in terminalreporter.stats.get("skipped", []):
        reason = report.longrepr[2] if isinstance(report.longrepr, tuple) else str(report.longrepr)
        reasons.add(reason.removeprefix("Skipped: ").removeprefix("SKIPPED: "))
    for reason in sorted(reasons):
        terminalreporter.write_line(f"SKIPPED: {reason}")
