#!/usr/bin/env python3
"""Makes the two text tables the program reads from its resource folder.

  resources/Z_ListeCodeUTF8.txt  the character-code table: for each character
      its numeric HTML reference, named HTML entity, quoted-printable code (of
      its UTF-8 bytes, one or two bytes only) and the character itself.
  resources/Z_Tab_Dec_Hor.txt    the time-zone names with their offsets from
      GMT in hours.

Both are UTF-8 with LF line ends, made from Python's own HTML entity list and
the zone names below. Run it again after changing a rule here; the output is
committed. Rules the program relies on (checked by the tests as well):

  * the character-code table starts with five header lines, then the eight
    rows of = & ; TAB LF CR ESC and the double quote, in this order;
  * no code of the table is a prefix of another code (so the order of the
    rows never decides between two codes);
  * in the zone table a name that contains another row's name comes first.
"""
import html.entities
import os
import unicodedata

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# The first eight rows: the characters that codes are made of, and the line
# and control characters. The decoder restores "=", "&" and ";" last.
FIRST_ROWS = [
    ("&#61;", "&equals;", "=3D", "="),
    ("&#38;", "&amp;", "=26", "&"),
    ("&#59;", "&semi;", "=3B", ";"),
    ("&#9;", "&Tab;", "=09", "chr(9)"),
    ("&#10;", "&NewLine;", "=0A", "chr(10)"),
    ("&#13;", "", "=0D", "chr(13)"),
    ("&#27;", "", "=1B", "chr(27)"),
    ("&#34;", "&quot;", "=22", "chr(34)"),
]
FIRST_CHARS = {61, 38, 59, 9, 10, 13, 27, 34}


def field(text):
    """The character as the table writes it: itself, or chr(N) when it is
    invisible, a blank, a control or a combining mark."""
    if len(text) == 1:
        cp = ord(text)
        if cp <= 32 or 127 <= cp <= 160 or unicodedata.category(text) in ("Zs", "Zl", "Zp", "Cc", "Cf", "Mn", "Me"):
            return "chr(%d)" % cp
    return text


def qp_code(text):
    """The quoted-printable code of the character's UTF-8 bytes; empty for
    more than two bytes (the table keeps codes of 3 or 6 characters)."""
    if len(text) != 1:
        return ""
    data = text.encode("utf-8")
    if len(data) > 2 or ord(text) < 128:
        return ""
    return "".join("=%02X" % b for b in data)


def code_table():
    by_char = {}
    for name, value in html.entities.html5.items():
        if name.endswith(";"):
            by_char.setdefault(value, []).append("&" + name)

    def primary(value, names):
        if len(value) == 1 and ord(value) in html.entities.codepoint2name:
            preferred = "&" + html.entities.codepoint2name[ord(value)] + ";"
            if preferred in names:
                return preferred
        return sorted(names, key=lambda n: (n != n.lower(), len(n), n))[0]

    rows = list(FIRST_ROWS)
    # Printable ASCII: numeric references (and names where HTML has them); no
    # quoted-printable code, so that "a=20b" in plain text stays as written.
    singles = {}
    for cp in range(32, 127):
        if cp in FIRST_CHARS:
            continue
        singles[chr(cp)] = by_char.get(chr(cp), [])
    for value, names in by_char.items():
        if len(value) == 1 and ord(value) >= 127:
            singles[value] = names
    for value in sorted(singles, key=ord):
        names = singles[value]
        cp = ord(value)
        main = primary(value, names) if names else ""
        rows.append(("&#%d;" % cp, main, qp_code(value), field(value)))
        for other in sorted(n for n in names if n != main):
            rows.append(("", other, "", field(value)))
    # References 128 to 159 name the Windows-1252 characters in HTML.
    for cp in range(128, 160):
        try:
            value = bytes([cp]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        rows.append(("&#%d;" % cp, "", "", field(value)))
    # Entities that stand for two characters.
    for value in sorted((v for v in by_char if len(v) > 1), key=lambda v: sorted(by_char[v])[0]):
        for name in sorted(by_char[value]):
            rows.append(("", name, "", value))

    codes = [c for r in rows for c in r[:3] if c]
    folded = [c.lower() if c.startswith("=") else c for c in codes]
    assert len(set(folded)) == len(folded), "a code stands twice"
    for a in folded:
        for b in folded:
            assert a == b or not b.startswith(a), (a, b)

    header = [
        "Sordane character-code table (made by scripts/make-text-tables.py)",
        "Columns, separated by TAB: numeric HTML reference, named HTML entity, quoted-printable code, character",
        "A character written chr(N) is the character of code N",
        "The first eight rows are = & ; TAB LF CR ESC and the double quote, in this order",
        "No code is the beginning of another code",
    ]
    return "\n".join(header + ["\t".join(r) for r in rows]) + "\n"


# Zone names (RFC 5322 and common abbreviations) with their offsets in hours.
ZONES = {
    "UT": 0, "UTC": 0, "GMT": 0, "Z": 0,
    "EST": -5, "EDT": -4, "CST": -6, "CDT": -5, "MST": -7, "MDT": -6, "PST": -8, "PDT": -7,
    "AKST": -9, "AKDT": -8, "HST": -10, "AST": -4, "ADT": -3, "NST": -3.5, "NDT": -2.5,
    "BRT": -3, "ART": -3,
    "WET": 0, "WEST": 1, "BST": 1, "CET": 1, "CEST": 2, "MET": 1, "MEST": 2, "MEZ": 1, "MESZ": 2,
    "EET": 2, "EEST": 3, "MSK": 3, "WAT": 1, "CAT": 2, "SAST": 2, "EAT": 3,
    "IST": 5.5, "ICT": 7, "WIB": 7, "HKT": 8, "SGT": 8, "PHT": 8, "AWST": 8,
    "JST": 9, "KST": 9, "ACST": 9.5, "ACDT": 10.5, "AEST": 10, "AEDT": 11, "NZST": 12, "NZDT": 13,
}


def zone_table():
    names = list(ZONES)
    # A name that contains another one must come first: longest names first.
    names.sort(key=lambda n: (-len(n), n))
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            assert a.lower() not in b.lower(), (a, b)
    lines = []
    for n in names:
        off = ZONES[n]
        text = ("%g" % off) if off != int(off) else "%d" % off
        lines.append("%s\t%s" % (n, text))
    return "\n".join(lines) + "\n"


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    write("Z_ListeCodeUTF8.txt", code_table())
    write("Z_Tab_Dec_Hor.txt", zone_table())
