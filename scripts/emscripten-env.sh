# Sourced by the web build scripts. Debian's emcc runs its JavaScript tools with Debian's node
# modules (acorn among them): NODE_PATH is set to where they are, or the script stops.
acorn=$(dpkg -L node-acorn 2>/dev/null | grep '/acorn/package.json$' | head -n 1 || true)
if [ -z "$acorn" ]; then
    echo "$(basename "$0"): the node-acorn package is missing (it comes with emscripten)" >&2
    exit 2
fi
NODE_PATH=$(dirname "$(dirname "$acorn")")
export NODE_PATH
