#!/usr/bin/env bash
# Fails when a C++ file differs from .clang-format; pass --fix to rewrite them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.hpp' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ ${#files[@]} -eq 0 ]; then
    exit 0
fi
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/velmora-format.log; then
    head -40 /tmp/velmora-format.log
    echo "Formatting differs from .clang-format: run tools/check-format.sh --fix"
    exit 1
fi
