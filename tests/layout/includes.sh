#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The platform layer knows nothing of the game: fails, naming the lines,
# when a file in platform/ includes a header of ui/, reign/ or halloffame/.
set -euo pipefail
root=${1:?usage: platform-includes.sh <source folder>}
if found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*(ui|reign|halloffame)/' "$root"/platform/*); then
  echo "platform/ includes the game's headers:" >&2
  echo "$found" >&2
  exit 1
fi
echo "platform/: no header of ui/, reign/ or halloffame/ included"
