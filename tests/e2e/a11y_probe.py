#!/usr/bin/python3
"""Probes the control application over the accessibility bus.

  a11y_probe.py [tree]           every window and control: role, name, description, value,
                                  extents and actions
  a11y_probe.py tab N            the names focus visits with N presses of Tab from "Select CH1"
  a11y_probe.py press NAME...    presses the named controls through their Action interface
  a11y_probe.py shot FILE        a screenshot of the screen once the main window is up
  a11y_probe.py announce         steps a value with an arrow and with a graph key, the band
                                  with "Next band", recalls a preset and (with EMULATOR_PID)
                                  unplugs the amplifier, and checks that each is announced (a
                                  notification shown anew with what it says as its name) and
                                  that no list cell claims the focus; exits 1 when one fails
"""
import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def app(timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            a = desktop.get_child_at_index(i)
            if a and a.get_name() == "VELTRAMKII":
                return a
        time.sleep(0.2)
    sys.exit("the application did not appear on the bus")


def walk(node, depth=0):
    yield node, depth
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child:
            yield from walk(child, depth + 1)


def describe(node):
    parts = [node.get_role_name(), repr(node.get_name())]
    if node.get_description():
        parts.append("desc=" + repr(node.get_description()))
    value = node.get_value_iface()
    if value:
        parts.append("value=%s" % Atspi.Value.get_current_value(value))
    try:
        text = node.get_text_iface()
        if text and node.get_role_name() in ("label", "text", "status bar"):
            parts.append("text=%r" % text.get_text(0, text.get_character_count()))
    except Exception:
        pass
    try:
        e = node.get_extents(Atspi.CoordType.SCREEN)
        parts.append("@%d,%d %dx%d" % (e.x, e.y, e.width, e.height))
    except Exception:
        pass
    action = node.get_action_iface()
    if action:
        parts.append("actions=" + ",".join(action.get_action_name(i)
                                           for i in range(action.get_n_actions())))
    states = node.get_state_set()
    if states.contains(Atspi.StateType.FOCUSABLE):
        parts.append("focusable")
    if not states.contains(Atspi.StateType.SHOWING):
        parts.append("hidden")
    return " ".join(parts)


def main_window(a):
    end = time.time() + 30
    while time.time() < end:
        for i in range(a.get_child_count()):
            w = a.get_child_at_index(i)
            if w and "VELTRAMKII Ver" in (w.get_name() or ""):
                return w
        time.sleep(0.2)
    sys.exit("no main window")


def find(root, name):
    for node, _ in walk(root):
        if node.get_name() == name:
            return node
    return None


def focused(root):
    # A list's current cell counts as focused even when the list is not: the cell only if
    # nothing else is.
    found = [node for node, _ in walk(root)
             if node.get_state_set().contains(Atspi.StateType.FOCUSED)]
    for node in found:
        if node.get_role_name() != "table cell":
            return node
    return found[0] if found else None


def settle(seconds=14):
    # The start-up retrieval keeps the window disabled for a while.
    time.sleep(seconds)
    subprocess.run(["xdotool", "key", "Return"], check=False)  # the welcome message
    time.sleep(2)


def pump(seconds):
    # Bus events reach the listeners through the main context.
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def announcements():
    """What the application announces from now on: the name of each notification that is
    shown (anew)."""
    heard = []

    def on_event(event):
        try:
            role = event.source.get_role_name()
            if event.type.startswith("object:state-changed:showing"):
                if role == "notification" and event.detail1 == 1:
                    heard.append(event.source.get_name())
            elif role == "table cell" and event.detail1 == 1:
                heard.append("(focus on a list cell)")
        except Exception:
            pass

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:showing")
    listener.register("object:state-changed:focused")
    return heard, listener


def announce(w):
    heard, listener = announcements()
    pump(1)
    checks = []

    def expect(what, prefix, seconds):
        end = time.time() + seconds
        while time.time() < end and not any(h.startswith(prefix) for h in heard):
            pump(0.2)
        found = [h for h in heard if h.startswith(prefix)]
        print("%-28s %s" % (what + ":", repr(found[-1]) if found else "NOT ANNOUNCED"))
        checks.append(bool(found))

    find(w, "Raise band gain").get_action_iface().do_action(0)
    expect("arrow step", "Band gain (dB): ", 5)

    # "Next band" keeps the focus: no cell of the band list may say it has it.
    find(w, "Next band").get_action_iface().do_action(0)
    expect("next band", "Edited band: PEQ2", 5)
    cells = [h for h in heard if h == "(focus on a list cell)"]
    print("%-28s %s" % ("list cell focus events:", len(cells)))
    checks.append(not cells)

    subprocess.run("xdotool search --name 'VELTRAMKII Ver' | head -1 | "
                   "xargs -I{} xdotool windowfocus --sync {}", shell=True, check=False)
    find(w, "Response graph").get_component_iface().grab_focus()
    pump(0.5)
    subprocess.run(["xdotool", "key", "Up"], check=True)
    expect("graph key", "PEQ2: ", 5)

    find(w, "Recall a preset").get_action_iface().do_action(0)
    pump(1)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    expect("recall finished", "Preset ", 30)

    emulator = os.environ.get("EMULATOR_PID")
    if emulator:
        os.kill(int(emulator), signal.SIGTERM)
        expect("link lost", "Offline", 30)
    listener.deregister("object:state-changed:showing")
    listener.deregister("object:state-changed:focused")
    return all(checks)


def main(argv):
    a = app()
    mode = argv[0] if argv else "tree"
    settle()
    w = main_window(a)
    if mode == "tree":
        for i in range(a.get_child_count()):
            for node, depth in walk(a.get_child_at_index(i)):
                print("  " * depth + describe(node))
    elif mode == "tab":
        # No window manager on the virtual screen: the window gets the keyboard by hand.
        subprocess.run("xdotool search --name 'VELTRAMKII Ver' | head -1 | "
                       "xargs -I{} xdotool windowfocus --sync {}", shell=True, check=False)
        start = find(w, "Select CH1")
        start.get_component_iface().grab_focus()
        time.sleep(0.3)
        for _ in range(int(argv[1])):
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            time.sleep(0.15)
            f = focused(w)
            print(describe(f) if f else "(nothing focused)")
    elif mode == "press":
        for name in argv[1:]:
            node = find(w, name)
            if not node or not node.get_action_iface():
                print("%s: no action" % name)
                continue
            node.get_action_iface().do_action(0)
            time.sleep(0.5)
            print("pressed", name)
        for node, depth in walk(w):
            if node.get_role_name() in ("label",) and node.get_name():
                print(describe(node))
    elif mode == "announce":
        sys.exit(0 if announce(w) else 1)
    elif mode == "shot":
        time.sleep(10)  # the retrieval that follows the welcome message, with its banner
        subprocess.run(["/usr/bin/import", "-window", "root", argv[1]], check=True)
        print("screenshot", argv[1])


if __name__ == "__main__":
    main(sys.argv[1:])
