# SPDX-License-Identifier: GPL-3.0-or-later
# Orca's debug log a line at a time, so that the test reads what Orca says as
# it says it, and without the finest tracing, which slows Orca down.
from orca import debug

if debug.debugFile:
    debug.debugFile = open(debug.debugFile.name, "a", buffering=1, encoding="utf-8")
debug.debugLevel = debug.LEVEL_INFO
