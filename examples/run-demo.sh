#!/bin/sh
# The demo: sh examples/run-demo.sh BUILD_DIR
# Runs planx on the sample drawing with the demo script and saves the result to
# build/demo/sample-out.dxf, which the outside reader then checks when it is installed.
set -e
build=${1:-build/release}
here=$(dirname "$0")
mkdir -p build/demo
"$build/host/planx" "$here/sample.dxf" -s "$here/demo.scr" -o build/demo/sample-out.dxf
if /usr/bin/python3 -c "import ezdxf" 2>/dev/null; then
    /usr/bin/python3 "$here/../tools/dxfcheck.py" build/demo/sample-out.dxf
else
    echo "ezdxf not installed: build/demo/sample-out.dxf not checked"
fi
if command -v librecad >/dev/null 2>&1; then
    /usr/bin/python3 "$here/../tools/dxfrender.py" inserts build/demo/sample-out.dxf
    echo "build/demo/sample-out.dxf: LibreCAD draws its inserts"
fi
