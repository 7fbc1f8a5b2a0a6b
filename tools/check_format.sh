#!/usr/bin/env bash
# Fails, naming the places, when a tracked source file is not as clang-format writes it with the
# repository's .clang-format. Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z -- '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run --Werror
