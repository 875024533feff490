#!/usr/bin/env bash
# The rules and the storage stay free of widgets and dialogs: fail when they reach for them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
hits=$(grep -rnE '#include *<(QtWidgets|QtGui)|\bQWidget\b|\bQMessageBox\b|#include *<Q(Dialog|Painter|Application)>' \
  "$here/src/core" "$here/src/storage" || true)
if [ -n "$hits" ]; then
  echo "Layer check failed: src/core and src/storage must not use widgets or dialogs:" >&2
  echo "$hits" >&2
  exit 1
fi
echo "Layer check passed."
