"""The Python module's reading beside the Python peers, on the same files in
the same run, in this one process (no start-up counted): a 16384-point
JCAMP-DX file read by spcconv.read and by jcamp.py (../shared/peers), and an
SPC file read by spcconv.read and by numpy.fromfile of its raw ordinate
block alone, the floor of any reader of it. The calls are timed in rounds,
each round every reader once in turn so that a busy machine slows them
alike; the figure of each is its median per call.
  usage: python3 bench/python_read.py PROGRAM [MODULE_DIR] [ROUNDS]
PROGRAM (the spcconv command line) writes the inputs; MODULE_DIR holds the
module (build/python/module), else it is imported as installed.
"""

import importlib.util
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np

POINTS = 16384
PEER = pathlib.Path(__file__).resolve().parents[2] / "shared" / "peers" / "jcamp-py" / "jcamp.py"


def inputs(program, folder):
    """IN.XY of 16384 points on an even axis (the XY writer's layout), and the JCAMP-DX and SPC files the
    command line makes of it: X++(Y..Y) tables, and an SPC file of the axis's ends and the ordinates, as
    instruments write them."""
    xy = folder / "IN.XY"
    with xy.open("w", newline="") as f:
        for i in range(POINTS):
            f.write(f"  {4000 - i * 0.125:8.3f}    {np.sin(i / 50) * 1000:.7E}\r\n")
    for name in ("IN.jdx", "IN.SPC"):
        subprocess.run([program, "-o", folder / name, xy], check=True)
    return folder / "IN.jdx", folder / "IN.SPC"


def calls_per_round(call, seconds=0.02):
    """How many calls take about `seconds`: a round times that many at once."""
    n = 1
    while True:
        start = time.perf_counter()
        for _ in range(n):
            call()
        if time.perf_counter() - start >= seconds:
            return n
        n *= 2


def measure(readers, rounds):
    """The median seconds of one call of each reader, over rounds interleaved."""
    batch = {name: calls_per_round(call) for name, call in readers.items()}
    times = {name: [] for name in readers}
    for _ in range(rounds):
        for name, call in readers.items():
            start = time.perf_counter()
            for _ in range(batch[name]):
                call()
            times[name].append((time.perf_counter() - start) / batch[name])
    return {name: statistics.median(t) for name, t in times.items()}


def main(program, module_dir=None, rounds=15):
    if module_dir:
        sys.path.insert(0, str(module_dir))
    import spcconv

    with tempfile.TemporaryDirectory() as tmp:
        jdx, spc = inputs(program, pathlib.Path(tmp))
        s = spcconv.read(spc)
        data = spc.read_bytes()
        offset = data.find(s.y.tobytes())  # the ordinate block: POINTS binary32 values as the file holds them
        assert offset > 0 and len(s.y) == POINTS, "the SPC file holds its ordinates as binary32 values"
        assert s.axis == "defined" and len(data) < offset + 4 * POINTS + 1024, "and no abscissae"
        assert np.array_equal(np.fromfile(spc, dtype="<f4", count=POINTS, offset=offset), s.y)

        readers = {
            "spcconv.read SPC": lambda: spcconv.read(spc),
            "numpy.fromfile SPC ordinates": lambda: np.fromfile(spc, dtype="<f4", count=POINTS, offset=offset),
            "spcconv.read JCAMP-DX": lambda: spcconv.read(jdx),
        }
        notes = []
        if PEER.is_file():
            spec = importlib.util.spec_from_file_location("jcamp", PEER)
            jcamp = importlib.util.module_from_spec(spec)
            spec.loader.exec_module(jcamp)
            peer = jcamp.readfile(str(jdx))
            assert len(peer["y"]) == POINTS, "jcamp.py reads every point"
            readers["jcamp.py JCAMP-DX"] = lambda: jcamp.readfile(str(jdx))
        else:
            notes.append(f"jcamp.py: skipped, not at {PEER}")
        median = measure(readers, rounds)

    print(f"{'':32} {'us a call':>10}")
    for name, t in median.items():
        print(f"{name:32} {t * 1e6:10.1f}")
    spc_ratio = median["spcconv.read SPC"] / median["numpy.fromfile SPC ordinates"]
    print(f"SPC: spcconv.read takes {spc_ratio:.2f} times numpy.fromfile of the ordinate block (the aim: at most 3)")
    if "jcamp.py JCAMP-DX" in median:
        jdx_ratio = median["jcamp.py JCAMP-DX"] / median["spcconv.read JCAMP-DX"]
        print(f"JCAMP-DX: spcconv.read is {jdx_ratio:.0f} times as fast as jcamp.py (the aim: at least 50)")
    for note in notes:
        print(note)
    print(f"inputs: {POINTS} points; {rounds} interleaved rounds, the median of each")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None, int(sys.argv[3]) if len(sys.argv) > 3 else 15)
