#!/usr/bin/python3
"""Reads the program's accessibility tree as a screen reader does (AT-SPI).

  atspiwalk.py names           one line for every showing interactive control
                               without a name, or read by its group box's name
                               like its neighbours; nothing when all are named
  atspiwalk.py walk SECONDS    walks the whole tree again and again for that
                               long, asking every object what a screen reader
                               asks; prints the number of walks

The program is the accessible application whose name contains KALAMO_APP
(default "kalamo").  Exit 2 when it is not there (or went away while walking).
"""
import os
import sys
import time

import pyatspi

APP = os.environ.get("KALAMO_APP", "kalamo").lower()

INTERACTIVE = {
    "push button", "toggle button", "check box", "radio button", "text", "password text", "entry",
    "combo box", "spin button", "slider", "list", "list box", "table", "tree", "tree table",
    "page tab", "menu item", "check menu item", "radio menu item",
}
# Controls whose name a screen reader takes from a label beside them.
FIELDS = {"text", "password text", "entry", "combo box", "spin button", "slider", "list", "list box",
          "table", "tree", "tree table"}


def application(timeout=20.0):
    end = time.time() + timeout
    while True:
        try:
            desk = pyatspi.Registry.getDesktop(0)
            for i in range(desk.childCount):
                a = desk.getChildAtIndex(i)
                if a is not None and APP in (a.name or "").lower():
                    return a
        except Exception:
            pass
        if time.time() > end:
            return None
        time.sleep(0.2)


def children(acc, limit=400):
    try:
        n = min(acc.childCount, limit)
    except Exception:
        return []
    out = []
    for i in range(n):
        try:
            c = acc.getChildAtIndex(i)
        except Exception:
            continue
        if c is not None:
            out.append(c)
    return out


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def role(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return ""


def name(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def names(app):
    problems = []

    def visit(acc, trail, depth):
        if depth > 60:
            return
        kids = [c for c in children(acc) if showing(c)]
        # Fields read by the name of the group around them: several of them
        # in one group all sound the same.
        parent_name = name(acc)
        grouped = [c for c in kids if role(c) in FIELDS and parent_name and name(c) == parent_name]
        for c in kids:
            r, n = role(c), name(c)
            here = trail + [f"{r} '{n}'"]
            if r in INTERACTIVE and not n.strip():
                problems.append("no name: " + " > ".join(here))
            elif len(grouped) > 1 and c in grouped:
                problems.append("group's name: " + " > ".join(here))
            # Table cells and list rows are named by their texts, a combo
            # box's or spin box's field by its owner; their
            # contents need no walk of their own.
            if r not in ("table", "tree table", "list", "tree", "list box", "menu bar", "combo box", "spin button"):
                visit(c, here if r not in ("filler", "panel") or n else trail, depth + 1)

    for win in children(app):
        if showing(win):
            visit(win, [f"{role(win)} '{name(win)}'"], 1)
    for p in problems:
        print(p)
    return 0


def ask(acc):
    """What a screen reader asks an object when it reads it."""
    acc.name
    acc.description
    acc.getRoleName()
    acc.getState().getStates()
    acc.getIndexInParent()
    acc.parent
    acc.getAttributes()
    try:
        acc.getRelationSet()
    except Exception:
        pass
    for query in ("queryComponent", "queryText", "queryValue", "queryAction", "queryTable", "querySelection"):
        try:
            iface = getattr(acc, query)()
        except NotImplementedError:
            continue
        except Exception:
            continue
        try:
            if query == "queryComponent":
                iface.getExtents(pyatspi.DESKTOP_COORDS)
            elif query == "queryText":
                n = iface.characterCount
                iface.getText(0, min(n, 2000))
                iface.caretOffset
                if n:
                    iface.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
            elif query == "queryValue":
                iface.currentValue
            elif query == "queryAction":
                for i in range(iface.nActions):
                    iface.getName(i)
            elif query == "queryTable":
                rows, cols = iface.nRows, iface.nColumns
                for c in range(min(cols, 20)):
                    iface.getColumnHeader(c)
                for r in range(min(rows, 5)):
                    for c in range(min(cols, 10)):
                        iface.getAccessibleAt(r, c)
            elif query == "querySelection":
                iface.nSelectedChildren
        except Exception:
            pass


def walk(app, seconds):
    end = time.time() + seconds
    walks = 0
    while time.time() < end:
        stack = [(app, 0)]
        while stack and time.time() < end:
            acc, depth = stack.pop()
            try:
                ask(acc)
            except Exception:
                pass
            if depth < 60:
                stack.extend((c, depth + 1) for c in children(acc, 200))
        walks += 1
        if application(2.0) is None:
            print(f"gone after {walks} walks")
            return 2
        app = application(2.0)
    print(f"{walks} walks")
    return 0


def main(argv):
    if not argv or argv[0] not in ("names", "walk"):
        sys.exit(__doc__)
    app = application()
    if app is None:
        print(f"no accessible application named {APP}", file=sys.stderr)
        return 2
    if argv[0] == "names":
        return names(app)
    return walk(app, float(argv[1]) if len(argv) > 1 else 60.0)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
