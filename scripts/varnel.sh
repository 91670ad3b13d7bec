#!/usr/bin/env bash
# Installs what is missing, builds, and starts the printer wizard.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
exec "$here/build/bin/varnel" "$@"
