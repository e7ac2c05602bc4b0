#!/usr/bin/env bash
# Korvina build driver.
#   ./korvina.sh run [example]  install what is missing, build, run the main job on a bundled example
#                               (default the coupled wall WallHM)
#   ./korvina.sh editor [project]  install what is missing, build in Release, start the editor Korvina6
#   ./korvina.sh test   install what is missing (with the test tools), build the test
#                       configuration, run all tests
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
        # The main job: the coupled heat-and-moisture wall; "./korvina.sh run Wall1D" runs the
        # small heat-only wall instead.
        name="${2:-WallHM}"
        if [ ! -f "$top/examples/$name/$name.k6p" ]; then
            echo "No example '$name' below $top/examples." >&2
            exit 2
        fi
        "$top/scripts/install-deps.sh"
        configure_and_build "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DKORVINA_BUILD_TESTS=OFF
        # The example is copied below build/, so the run writes nothing into the source tree.
        example="$top/build/release/examples/$name"
        rm -rf "$example"
        mkdir -p "$(dirname "$example")"
        cp -r "$top/examples/$name" "$example"
        status=0
        "$top/build/release/solver/KorvinaSolver" --close-on-exit "$example/$name.k6p" || status=$?
        if [ "$status" -ne 0 ]; then
            echo "KorvinaSolver stopped with exit code $status; its log is in $example/$name/log/screenlog.txt." >&2
            exit "$status"
        fi
        echo "The example ran. Result files: $example/$name/results"
        echo "Log, statistics and summary: $example/$name/log"
        ;;
    editor)
        # The editor, built like the main job, with the solvers and the starter databases beside
        # it; further arguments (a project file) go to Korvina6.
        shift
        "$top/scripts/install-deps.sh"
        configure_and_build "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DKORVINA_BUILD_TESTS=OFF
        exec "$top/build/release/editor/Korvina6" "$@"
        ;;
    test)
        # the tests also need the glTF validator from the npm registry
        "$top/scripts/install-deps.sh" --test-tools
        configure_and_build "$top/build/test" -DCMAKE_BUILD_TYPE=Debug -DKORVINA_BUILD_TESTS=ON -DKORVINA_SANITIZE=ON
        export QT_QPA_PLATFORM=offscreen
        cd "$top/build/test"
        # a test that hangs fails after 15 minutes (the longest editor programs after 30) instead of stalling the run;
        # a test program that fails is run once more, and every case that failed in any run is named
        # at the end, also when the second run passed, so that a case failing only now and then is seen
        status=0
        ctest --output-on-failure --parallel "$jobs" --timeout 900 --repeat until-pass:2 || status=$?
        failed="$(grep -h -E '^\[  FAILED  \] [A-Za-z_]' Testing/Temporary/LastTest.log 2>/dev/null \
                  | sed -e 's/ ([0-9]* ms)$//' | sort -u || true)"
        if [ -n "$failed" ]; then
            echo "Test cases that failed in a run (a program that passed when run again is not counted as failed):"
            echo "$failed"
        fi
        exit "$status"
        ;;
    *)
        echo "Usage: $0 run [example]|editor [project]|test" >&2
        exit 2
        ;;
esac
