#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet.
# Does nothing when everything is present. Uses sudo when not running as root.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mapfile -t wanted < <(grep -v '^\s*#' "$here/packages.txt" | sed '/^\s*$/d')
missing=()
for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done
# npm comes with some node installations; Debian's own npm package would conflict with those
if ! command -v npm >/dev/null 2>&1; then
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

# The Khronos glTF validator for the export tests, pinned, below build/tools (not in git).
gltf_validator_version=2.0.0-dev.3.10
tools="$here/../build/tools"
installed="$tools/node_modules/gltf-validator/package.json"
if [ ! -f "$installed" ] || ! grep -q "\"version\": \"$gltf_validator_version\"" "$installed"; then
    npm install --prefix "$tools" --no-audit --no-fund "gltf-validator@$gltf_validator_version"
fi
