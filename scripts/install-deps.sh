#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet.
# Does nothing when everything is present. Uses sudo when not running as root.
#   scripts/install-deps.sh               what building and running the programs need
#   scripts/install-deps.sh --test-tools  also npm and the glTF validator that the export tests
#                                         run (fetched from the npm registry)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_tools=0
for arg in "$@"; do
    case "$arg" in
        --test-tools) test_tools=1 ;;
        *) echo "Usage: $0 [--test-tools]" >&2; exit 2 ;;
    esac
done
mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed '/^\s*$/d')
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
# npm comes with some node installations; Debian's own npm package would conflict with those
if [ "$test_tools" -eq 1 ] && ! command -v npm >/dev/null 2>&1; then
    missing+=(npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The editor's tests also run on a German desktop: the de_DE.UTF-8 locale of the C library
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    echo "Generating the locale de_DE.UTF-8"
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

if [ "$test_tools" -eq 0 ]; then
    exit 0
fi

# The Khronos glTF validator for the export tests, pinned, below build/tools (not in git).
gltf_validator_version=2.0.0-dev.3.10
tools="$here/../build/tools"
installed="$tools/node_modules/gltf-validator/package.json"
if [ ! -f "$installed" ] || ! grep -q "\"version\": \"$gltf_validator_version\"" "$installed"; then
    npm install --prefix "$tools" --no-audit --no-fund "gltf-validator@$gltf_validator_version"
fi
