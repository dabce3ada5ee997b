#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes what a screen reader is given by one application over AT-SPI, a line
# per event, as "what|role|name|description":
#   focus        a control got the focus
#   name         the focused control's name changed
#   description  the focused control's description changed
#   window       a window was activated (its title as the name)
#   notify       a notification was shown, to be said at once
# usage: listen.py APPLICATION-NAME LOG
import sys

import pyatspi

app_name, log_path = sys.argv[1], sys.argv[2]
log = open(log_path, "a", buffering=1, encoding="utf-8")
focused = None


def ours(obj):
    try:
        return obj.getApplication().name == app_name
    except Exception:
        return False


def write(what, obj):
    try:
        role, name, description = obj.getRoleName(), obj.name, obj.description
    except Exception:
        return
    line = "|".join((what, role, name, description)).replace("\n", " ")
    log.write(line + "\n")


def on_event(event):
    global focused
    obj = event.source
    if not ours(obj):
        return
    if event.type.startswith("object:state-changed:focused"):
        if event.detail1:
            focused = obj
            write("focus", obj)
    elif event.type.startswith("window:activate"):
        write("window", obj)
    elif event.type.startswith("object:state-changed:showing"):
        if event.detail1 and obj.getRole() == pyatspi.ROLE_NOTIFICATION:
            write("notify", obj)
    elif obj == focused and event.type.startswith("object:property-change:accessible-name"):
        write("name", obj)
    elif obj == focused and event.type.startswith("object:property-change:accessible-description"):
        if obj.description:
            write("description", obj)


pyatspi.Registry.registerEventListener(
    on_event,
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "window:activate",
)
log.write("listening\n")
pyatspi.Registry.start()
