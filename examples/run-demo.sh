#!/bin/sh
# The demo: sh examples/run-demo.sh BUILD_DIR
# Until the console lands, a small program opens the sample drawing, adds a few entities and
# saves it to build/demo/sample-out.dxf, which an outside reader then checks when it is there.
set -e
build=${1:-build/release}
here=$(dirname "$0")
mkdir -p build/demo
"$build/tools/demo_dxf" "$here/sample.dxf" build/demo/sample-out.dxf
if /usr/bin/python3 -c "import ezdxf" 2>/dev/null; then
    /usr/bin/python3 "$here/../tools/dxfcheck.py" build/demo/sample-out.dxf
else
    echo "ezdxf not installed: build/demo/sample-out.dxf not checked"
fi
