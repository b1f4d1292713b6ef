#!/usr/bin/env bash
# The README's Python session ("From Python") as a new user runs it, in a
# copy of the source tree: its commands as printed (a virtual environment
# that sees Debian's packages, pip installing the module from the sources
# with no network), then its interpreter session, run by doctest in examples/
# with that environment's Python, which must print what the README shows.
# Exits 77, saying why, where a package the session needs is missing.
#   usage: readme_session.sh SOURCE_DIR
set -euo pipefail
source=$(cd "$1" && pwd)
readme=$source/README.md
block() {  # the Nth fenced block after the marker
  awk -v n="$1" '/<!-- test: the Python session -->/ { on = 1 } on && /^```/ { if (inside) { inside = 0; if (++k == n) exit } else { inside = 1; next } }
                 on && inside && k == n - 1 { print }' "$readme"
}
want_commands='/usr/bin/python3 -m venv --system-site-packages .venv && .venv/bin/pip install --no-build-isolation --no-index .
cd examples && ../.venv/bin/python'
[ "$(block 1)" = "$want_commands" ] || { echo "the README's Python session is not the one this test runs:"; block 1; exit 1; }

for module in ensurepip:python3-venv pip:python3-pip setuptools:python3-setuptools pybind11:python3-pybind11 numpy:python3-numpy; do
  if ! /usr/bin/python3 -c "import ${module%%:*}" 2> /dev/null; then
    echo "SKIPPED: the README's Python session needs ${module#*:} (apt-get install ${module#*:})"
    exit 77
  fi
done
if [ ! -f "$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_paths()["include"])')/Python.h" ]; then
  echo "SKIPPED: the README's Python session needs python3-dev (apt-get install python3-dev)"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The sources as a clone has them: no build tree, environment or repository.
tar -C "$source" --exclude='./build*' --exclude=./.venv --exclude=./.git -cf - . | tar -C "$work" -xf -
cd "$work"
/usr/bin/python3 -m venv --system-site-packages .venv > install.log 2>&1 &&
  .venv/bin/pip install --no-build-isolation --no-index . >> install.log 2>&1 || { cat install.log; exit 1; }
block 2 > session.txt
cd examples && ../.venv/bin/python -m doctest ../session.txt
echo "the README's Python session printed what the README shows"
