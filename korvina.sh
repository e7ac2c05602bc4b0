#!/usr/bin/env bash
# Korvina build driver.
#   ./korvina.sh run    install what is missing, build, run the main job on the bundled example
#   ./korvina.sh test   install what is missing, build the test configuration, run all tests
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

configure_and_build() {
    local dir="$1"; shift
    local gen=()
    if command -v ninja >/dev/null 2>&1; then gen=(-G Ninja); fi
    cmake -S "$top" -B "$dir" "${gen[@]}" "$@"
    cmake --build "$dir" --parallel "$jobs"
}

case "${1:-}" in
    run)
        "$top/scripts/install-deps.sh"
        configure_and_build "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DKORVINA_BUILD_TESTS=OFF
        # The example is copied below build/, so the run writes nothing into the source tree.
        example="$top/build/release/examples/Wall1D"
        rm -rf "$example"
        mkdir -p "$(dirname "$example")"
        cp -r "$top/examples/Wall1D" "$example"
        status=0
        "$top/build/release/solver/KorvinaSolver" --close-on-exit "$example/Wall1D.k6p" || status=$?
        if [ "$status" -ne 0 ]; then
            echo "KorvinaSolver stopped with exit code $status; its log is in $example/Wall1D/log/screenlog.txt." >&2
            echo "See 'State of the tree' in README.md for what the solver cannot run yet." >&2
            exit "$status"
        fi
        echo "The example ran; its log, statistics and results are below $example/Wall1D"
        ;;
    test)
        "$top/scripts/install-deps.sh"
        configure_and_build "$top/build/test" -DCMAKE_BUILD_TYPE=Debug -DKORVINA_BUILD_TESTS=ON -DKORVINA_SANITIZE=ON
        export QT_QPA_PLATFORM=offscreen
        cd "$top/build/test"
        ctest --output-on-failure --parallel "$jobs"
        ;;
    *)
        echo "Usage: $0 run|test" >&2
        exit 2
        ;;
esac
