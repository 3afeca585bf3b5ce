#!/usr/bin/python3
"""Remakes the stored figures of generic HDR tools on the test brackets and the made sunset.

usage: tools/figures/peer_figures.py BUILD_DIR [OUTPUT]
BUILD_DIR holds bin/quality_figures (built with the project); OUTPUT defaults to
tests/engine/hdr/peer_figures.inc, which the picture-figures test compares the engine's pictures with.

The tools, each at its defaults, on the full-size exposures:
  mantiuk06  luminance-hdr-cli (Debian package luminance-hdr), exposures given in stops
  mertens    OpenCV's exposure fusion (python3-opencv)
  enfuse     enfuse (Debian package enfuse)
The brackets carry no shooting data: their stops are those the engine's merge measures, to a tenth.
Two of the tools vary in the last digits from one run to the next.
"""
import os, subprocess, sys, tempfile
import cv2
import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# The bracket sets of the test photographs, with their stops.
BRACKETS = {"Flowers": "-3.1,0,3.1", "OldHouse": "-1.9,0,1.9", "Rovinia": "-3.1,0,4.0"}


def run(*command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def mertens(frames, out):
    fused = cv2.createMergeMertens().process([cv2.imread(f) for f in frames])
    cv2.imwrite(out, np.clip(fused * 255.0 + 0.5, 0, 255).astype(np.uint8))


def figures(tool, picture, middle, darkest):
    line = subprocess.run([tool, "measure", picture, middle, darkest], check=True, capture_output=True,
                          text=True).stdout
    return [float(v) for v in line.split()]


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    tool = os.path.join(sys.argv[1], "bin", "quality_figures")
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "tests", "engine", "hdr", "peer_figures.inc")
    rows = []
    with tempfile.TemporaryDirectory() as work:
        # The photographs are found where the tests find them.
        sets = {name: (subprocess.run([tool, "bracket", name], check=True, capture_output=True,
                                      text=True).stdout.split("\n")[:3], stops)
                for name, stops in BRACKETS.items()}
        run(tool, "sunset", work)
        sets["Sunset"] = ([os.path.join(work, "sunset%d.tif" % k) for k in (1, 2, 3)], "-2,0,2")
        for name, (frames, stops) in sets.items():
            made = {
                "mantiuk06": os.path.join(work, name + "-mantiuk06.png"),
                "mertens": os.path.join(work, name + "-mertens.png"),
                "enfuse": os.path.join(work, name + "-enfuse.tif"),
            }
            run("luminance-hdr-cli", "-e", stops, "--tmo", "mantiuk06", "-o", made["mantiuk06"], *frames)
            mertens(frames, made["mertens"])
            run("enfuse", "-o", made["enfuse"], *frames)
            for peer, picture in made.items():
                rows.append((name, peer, figures(tool, picture, frames[1], frames[0])))
    with open(output, "w") as out:
        out.write("// Figures of generic HDR tools on the test brackets and the made sunset, as the picture-figures\n"
                  "// test measures them: set, tool, clipped high %, clipped low %, entropy, detail dark, detail bright,\n"
                  "// blockiness. Made by tools/figures/peer_figures.py BUILD_DIR; do not edit.\n")
        for name, peer, f in rows:
            out.write('{"%s", "%s", %.4f, %.4f, %.4f, %.5f, %.5f, %.3f},\n' % ((name, peer) + tuple(f)))


if __name__ == "__main__":
    main()
