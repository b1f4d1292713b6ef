#!/usr/bin/python3
"""Reads a picture as an SVG reader would and prints what the tests check of it.

The file must be well-formed XML, an SVG 1.1 document in the SVG namespace of
a fixed size, with no script, no style sheet and no reference outside itself.
Otherwise the one line printed is 'bad REASON' and the exit status 1. A good
picture gives one fact a line:
  size W H / frame X Y W H / title|xtitle|ytitle TEXT / xexp|yexp N
  xlabel X TEXT / ylabel Y TEXT / xtick X / ytick Y
  line ID STROKE SUBPATHS VERTICES MOST_IN_ONE_COLUMN TOP BOTTOM LEFT RIGHT
  sticks ID COUNT BASE_LO BASE_HI (a line whose every piece is one vertical
    stroke of two vertices; BASE the first vertex's y), then for each stick
  stick ID X TIP (the second vertex)
  legend STROKE VERTICAL TEXT (a sample line and the text beside it)
  bar X Y W H / band Y HEIGHT FILL / barlabel Y TEXT / bartick Y
  bartitle TEXT / barexp N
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
        if pieces and all(len(p) == 2 and p[0][0] == p[1][0] for p in pieces):
            bases = [p[0][1] for p in pieces]
            print("sticks", el.get("id"), len(pieces), min(bases), max(bases))
            for p in pieces:
                print("stick", el.get("id"), p[1][0], p[1][1])
    legend = by_id.get("legend")
    if legend is not None:
        samples = legend.findall(SVG + "path")
        texts = legend.findall(SVG + "text")
        if len(samples) != len(texts):
            fail("a legend of %d samples and %d texts" % (len(samples), len(texts)))
        for sample, text in zip(samples, texts):
            (a, b), = path_pieces(sample.get("d"))
            print("legend", sample.get("stroke"), int(a[0] == b[0]), text_of(text))
    bar = by_id.get("colour-bar")
    if bar is not None:
        rects = bar.findall(SVG + "rect")
        outline = [r for r in rects if r.get("fill") == "none"][0]
        print("bar", outline.get("x"), outline.get("y"), outline.get("width"), outline.get("height"))
        for r in rects:
            if r.get("fill") != "none":
                print("band", r.get("y"), r.get("height"), r.get("fill"))
        for label in bar.findall(SVG + "text"):
            if label.get("id") is None:
                print("barlabel", label.get("y"), label.text)
        for mark in bar.findall(SVG + "path"):
            for piece in path_pieces(mark.get("d").replace("h5", "")):
                print("bartick", piece[0][1])
        title = by_id["bar-title"]
        print("bartitle", text_of(title).replace(" \u00d710", ""))
        sup = title.find(SVG + "tspan")
        print("barexp", sup.text if sup is not None else 0)


main()
