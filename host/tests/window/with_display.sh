#!/bin/sh
# Runs a command on a display of its own (Xvfb, 1920x1080) with a session bus,
# as a desktop session would have. Used by CTest to run the window tests.
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" dbus-run-session -- "$@"
