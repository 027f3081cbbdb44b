#!/usr/bin/env python3
"""Writes support/other.txt from a MAME -listxml -nodtd listing.

Rule: a machine is an "other" (non-arcade) machine when it is neither a BIOS
nor a device, has at least one display, and takes no coins (no <input> with a
"coins" attribute). Names are written in listing order.

Usage: make_other_txt.py <listinfo.xml> <other.txt>
"""
import sys
import xml.etree.ElementTree as ET


def main(listing, target):
    names = []
    build = "?"
    for event, elem in ET.iterparse(listing, events=("start", "end")):
        if event == "start" and elem.tag == "mame":
            build = elem.get("build", "?")
        if event != "end" or elem.tag != "machine":
            continue
        if elem.get("isbios") != "yes" and elem.get("isdevice") != "yes":
            has_display = elem.find("display") is not None
            coins = any(i.get("coins") for i in elem.findall("input"))
            if has_display and not coins:
                names.append(elem.get("name"))
        elem.clear()
    with open(target, "w", encoding="utf-8", newline="\r\n") as out:
        out.write("# Other (non-arcade) machines of MAME %s, made by scripts/make_other_txt.py\n" % build)
        out.write("# Rule: not a BIOS, not a device, has a display, takes no coins.\n")
        for name in names:
            out.write(name + "\n")
    print("%d other machines written to %s" % (len(names), target))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
