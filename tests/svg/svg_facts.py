#!/usr/bin/python3
"""Reads a picture as an SVG reader would and prints what the tests check of it.

The file must be well-formed XML, an SVG 1.1 document in the SVG namespace of
a fixed size, with no script, no style sheet and no reference outside itself.
Otherwise the one line printed is 'bad REASON' and the exit status 1. A good
picture gives one fact a line:
  size W H / frame X Y W H / title|xtitle|ytitle TEXT / xexp|yexp N
  xlabel X TEXT / ylabel Y TEXT / xtick X / ytick Y
  line ID STROKE SUBPATHS VERTICES MOST_IN_ONE_COLUMN TOP BOTTOM LEFT RIGHT
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
ELEMENTS = {"svg", "title", "rect", "text", "tspan", "g", "path"}
NUMBER = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"


def fail(why):
    print("bad", why)
    sys.exit(1)


def local(tag):
    if not tag.startswith(SVG):
        fail("element outside the SVG namespace: " + tag)
    return tag[len(SVG):]


def check(raw, root):
    if b"<!DOCTYPE" in raw or b"<!ENTITY" in raw:
        fail("a document type or entity, which a reader may fetch")
    if root.tag != SVG + "svg":
        fail("root element " + root.tag)
    if root.get("version") != "1.1":
        fail("version " + str(root.get("version")))
    w, h = root.get("width"), root.get("height")
    if not (w and h and w.isdigit() and h.isdigit()):
        fail("no fixed size")
    if root.get("viewBox") != "0 0 %s %s" % (w, h):
        fail("viewBox " + str(root.get("viewBox")))
    for el in root.iter():
        name = local(el.tag)
        if name not in ELEMENTS:
            fail("element " + name)
        for key, value in el.attrib.items():
            if "href" in key or key in ("style", "class") or key.startswith("on"):
                fail("attribute " + key)
            if "url(" in value or "://" in value:
                fail("reference in " + key)
    return int(w), int(h)


def text_of(el):
    return "".join(t for t in [el.text] if t) if el is not None else ""


def path_pieces(d):
    """The subpaths of path data of M, z and coordinate pairs."""
    pieces = []
    for token in re.findall(r"[MmZz]|" + NUMBER, d):
        if token == "M":
            pieces.append([])
        elif token in "Zz":
            continue
        elif token in "m":
            fail("relative moveto in a line")
        else:
            if not pieces:
                fail("path data before its moveto")
            pieces[-1].append(float(token))
    out = []
    for p in pieces:
        if len(p) % 2:
            fail("odd number of coordinates")
        out.append(list(zip(p[0::2], p[1::2])))
    return out


def main():
    path = sys.argv[1]
    raw = open(path, "rb").read()
    try:
        root = ET.fromstring(raw)
    except ET.ParseError as e:
        fail("not well-formed: %s" % e)
    w, h = check(raw, root)
    print("size", w, h)
    by_id = {el.get("id"): el for el in root.iter() if el.get("id")}
    frame = [r for r in root.iter(SVG + "rect") if r.get("fill") == "none"][-1]
    fx, fy = float(frame.get("x")), float(frame.get("y"))
    print("frame", frame.get("x"), frame.get("y"), frame.get("width"), frame.get("height"))
    print("title", text_of(by_id.get("title")))
    for axis in "xy":
        title = by_id.get(axis + "-title")
        print(axis + "title", text_of(title).replace(" \u00d710", ""))
        sup = title.find(SVG + "tspan")
        print(axis + "exp", sup.text if sup is not None else 0)
        group = by_id[axis + "-axis"]
        for label in group.findall(SVG + "text"):
            if label.get("id") is None:
                print(axis + "label", label.get(axis), label.text)
        for mark in group.findall(SVG + "path"):
            for piece in path_pieces(mark.get("d").replace("v5", "").replace("h-5", "")):
                print(axis + "tick", piece[0][0 if axis == "x" else 1])
    for el in by_id["spectra"].findall(SVG + "path"):
        pieces = path_pieces(el.get("d"))
        vertices = [v for p in pieces for v in p]
        per_column = {}
        for x, _ in vertices:
            c = math.floor(x - fx)
            per_column[c] = per_column.get(c, 0) + 1
        ys = [y for _, y in vertices] or [0]
        xs = [x for x, _ in vertices] or [0]
        print("line", el.get("id"), el.get("stroke"), len(pieces), len(vertices),
              max(per_column.values(), default=0), min(ys), max(ys), min(xs), max(xs))


main()
