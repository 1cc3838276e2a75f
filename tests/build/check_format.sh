#!/usr/bin/env bash
# Every C++ file git tracks is in the style of .clang-format; lists the ones
# that are not (make format puts them right). Skipped without clang-format.
set -uo pipefail
source_dir=$1
command -v clang-format >/dev/null || { echo "SKIP: clang-format is not installed"; exit 77; }
cd "$source_dir" || exit 1
command -v git >/dev/null && [ -d .git ] || { echo "SKIP: not a git checkout"; exit 77; }
bad=0
while IFS= read -r file; do
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not in the project's style: $file"
    bad=1
  fi
done < <(git ls-files '*.cpp' '*.h')
[ $bad -eq 0 ] || echo "Run make format."
exit $bad
