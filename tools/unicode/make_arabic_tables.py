#!/usr/bin/env python3
"""Writes src/platform/text/detail/ArabicTables.h, the character tables of the Arabic shaper.

From the Unicode Character Database (Debian's unicode-data package, /usr/share/unicode):
- the joining type of every character that joins or lets a join through (DerivedJoiningType);
- the presentation forms of each letter, and the lam-alef ligatures (UnicodeData decompositions);
- the Arabic letters (script Arabic, a letter category) and the Arabic combining marks;
- where the bidirectional data of the FriBidi library the game links differs from the database
  (classes, mirrored pairs, paired brackets): FriBidi's tables may be older than the database.

Usage: tools/unicode/make_arabic_tables.py [UCD_FOLDER]   (formats the output with clang-format)
"""
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "src", "platform", "text", "detail", "ArabicTables.h")
LAST = 0x10FFFF


def records(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [x.strip() for x in line.split(";")]


def code_range(text):
    first, _, last = text.partition("..")
    return int(first, 16), int(last or first, 16)


def ranges(values):
    """[(first, last, value)] for runs of equal values in the dict VALUES (code point -> value)."""
    out = []
    for cp in sorted(values):
        v = values[cp]
        if out and out[-1][1] == cp - 1 and out[-1][2] == v:
            out[-1][1] = cp
        else:
            out.append([cp, cp, v])
    return out


def version(ucd):
    with open(os.path.join(ucd, "ReadMe.txt"), encoding="utf-8") as f:
        for line in f:
            if "Version" in line and "of the Unicode Standard" in line:
                return line.split("Version", 1)[1].split()[0]
    return "unknown"


def unicode_data(ucd):
    data = {}
    for fields in records(os.path.join(ucd, "UnicodeData.txt")):
        data[int(fields[0], 16)] = fields
    return data


def joining_types(ucd):
    types = {}
    for fields in records(os.path.join(ucd, "extracted", "DerivedJoiningType.txt")):
        first, last = code_range(fields[0])
        for cp in range(first, last + 1):
            types[cp] = fields[1]
    return types


def presentation_forms(data):
    forms, ligatures = {}, {}
    for cp, fields in sorted(data.items()):
        decomposition = fields[5].split()
        if not decomposition or decomposition[0] not in ("<isolated>", "<final>", "<initial>", "<medial>"):
            continue
        form = decomposition[0][1:-1]
        parts = [int(x, 16) for x in decomposition[1:]]
        if len(parts) == 1:
            forms.setdefault(parts[0], {}).setdefault(form, cp)  # the first of two forms is kept
        elif len(parts) == 2 and 0xFEF5 <= cp <= 0xFEFC:  # lam-alef, the ligature Arabic always draws
            ligatures.setdefault(parts[1], {})[form] = cp
    return forms, ligatures


def arabic_letters_and_marks(ucd, data):
    script = {}
    for fields in records(os.path.join(ucd, "Scripts.txt")):
        first, last = code_range(fields[0])
        for cp in range(first, last + 1):
            script[cp] = fields[1]
    letters, marks = {}, {}
    blocks = [(0x0600, 0x06FF), (0x0750, 0x077F), (0x0870, 0x08FF), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF),
              (0x10EC0, 0x10EFF), (0x1EE00, 0x1EEFF)]
    for cp, fields in data.items():
        category = fields[2]
        if script.get(cp) == "Arabic" and category.startswith("L"):
            letters[cp] = True
        in_block = any(a <= cp <= b for a, b in blocks)
        # the combining marks, and the marks' own spacing presentation forms (U+FE70 to U+FE7F)
        if in_block and (category == "Mn" or (0xFE70 <= cp <= 0xFE7F and "<" in fields[5])):
            marks[cp] = True
    return letters, marks


def bidi_classes(ucd):
    """The bidirectional class of every code point, defaults for unassigned ones included."""
    names = {"Left_To_Right": "L", "Right_To_Left": "R", "Arabic_Letter": "AL", "European_Terminator": "ET",
             "Boundary_Neutral": "BN"}
    classes = [None] * (LAST + 1)
    path = os.path.join(ucd, "extracted", "DerivedBidiClass.txt")
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("# @missing:"):
                where, name = [x.strip() for x in line[len("# @missing:"):].split(";")]
                first, last = code_range(where)
                classes[first:last + 1] = [names[name]] * (last - first + 1)
    for fields in records(path):
        first, last = code_range(fields[0])
        classes[first:last + 1] = [fields[1]] * (last - first + 1)
    return classes


def fribidi():
    name = ctypes.util.find_library("fribidi") or "libfribidi.so.0"
    lib = ctypes.CDLL(name)
    lib.fribidi_get_bidi_type.restype = ctypes.c_uint32
    lib.fribidi_get_bidi_type.argtypes = [ctypes.c_uint32]
    lib.fribidi_get_bidi_type_name.restype = ctypes.c_char_p
    lib.fribidi_get_bidi_type_name.argtypes = [ctypes.c_uint32]
    lib.fribidi_get_mirror_char.restype = ctypes.c_int
    lib.fribidi_get_mirror_char.argtypes = [ctypes.c_uint32, ctypes.POINTER(ctypes.c_uint32)]
    lib.fribidi_get_bracket.restype = ctypes.c_uint32
    lib.fribidi_get_bracket.argtypes = [ctypes.c_uint32]
    lib.fribidi_version_info = ctypes.c_char_p.in_dll(lib, "fribidi_version_info")
    return lib


def bidi_overrides(ucd, lib):
    fribidi_names = {"LTR": "L", "RTL": "R", "SS": "S", "BS": "B"}
    classes = bidi_classes(ucd)
    type_names = {}
    wrong = {}
    for cp in range(LAST + 1):
        t = lib.fribidi_get_bidi_type(cp)
        if t not in type_names:
            name = lib.fribidi_get_bidi_type_name(t).decode()
            type_names[t] = fribidi_names.get(name, name)
        if type_names[t] != classes[cp]:
            wrong[cp] = classes[cp]
    mirrors = {}
    for fields in records(os.path.join(ucd, "BidiMirroring.txt")):
        mirrors[int(fields[0], 16)] = int(fields[1], 16)
    wrong_mirrors = []
    for cp, to in sorted(mirrors.items()):
        got = ctypes.c_uint32(0)
        if not lib.fribidi_get_mirror_char(cp, ctypes.byref(got)) or got.value != to:
            wrong_mirrors.append((cp, to))
    brackets = []
    for fields in records(os.path.join(ucd, "BidiBrackets.txt")):
        cp, pair, kind = int(fields[0], 16), int(fields[1], 16), fields[2]
        if lib.fribidi_get_bracket(cp) == 0:
            brackets.append((cp, cp if kind == "o" else pair, kind == "o"))
    return ranges(wrong), wrong_mirrors, brackets


def hexa(cp):
    return f"0x{cp:04X}"


def main():
    ucd = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    data = unicode_data(ucd)
    joining = ranges({cp: t for cp, t in joining_types(ucd).items() if t != "U"})
    forms, ligatures = presentation_forms(data)
    letters, marks = arabic_letters_and_marks(ucd, data)
    lib = fribidi()
    bidi, mirrors, brackets = bidi_overrides(ucd, lib)
    fribidi_version = lib.fribidi_version_info.value.decode().splitlines()[0].replace("(", "").replace(")", "")

    out = []
    w = out.append
    w("#pragma once")
    w("// The Arabic shaper's character tables, made by tools/unicode/make_arabic_tables.py from the")
    w(f"// Unicode Character Database {version(ucd)} and {fribidi_version}. Do not edit: run the tool again.")
    w("// Every table is sorted by code point, for binary search.")
    w("#include <cstdint>")
    w("")
    w("namespace engine::detail {")
    w("")
    w("/// How a character joins its neighbours: U none, R to the one before it, L to the one after it,")
    w("/// D both ways, C makes both neighbours join it, T lets them join across it.")
    w("enum class Joining : uint8_t { U, R, L, D, C, T };")
    w("")
    w("struct JoiningRange {")
    w("    char32_t first, last;")
    w("    Joining type;")
    w("};")
    w("/// The characters that are not U (non-joining).")
    w("inline constexpr JoiningRange kJoiningTypes[] = {")
    for first, last, t in joining:
        w(f"    {{{hexa(first)}, {hexa(last)}, Joining::{t}}},")
    w("};")
    w("")
    w("struct LetterForms {")
    w("    char32_t letter;")
    w("    char32_t isolated, final, initial, medial;  ///< 0: no presentation form for that place")
    w("};")
    w("inline constexpr LetterForms kPresentationForms[] = {")
    for cp in sorted(forms):
        f = forms[cp]
        cells = ", ".join(hexa(f[k]) if k in f else "0" for k in ("isolated", "final", "initial", "medial"))
        w(f"    {{{hexa(cp)}, {cells}}},")
    w("};")
    w("")
    w("struct LamAlefForms {")
    w("    char32_t alef;")
    w("    char32_t isolated, final;  ///< the ligature of lam and this alef")
    w("};")
    w("inline constexpr LamAlefForms kLamAlef[] = {")
    for cp in sorted(ligatures):
        w(f"    {{{hexa(cp)}, {hexa(ligatures[cp]['isolated'])}, {hexa(ligatures[cp]['final'])}}},")
    w("};")
    w("")
    w("struct CodeRange {")
    w("    char32_t first, last;")
    w("};")
    w("/// Letters of the Arabic script, presentation forms included.")
    w("inline constexpr CodeRange kArabicLetters[] = {")
    for first, last, _ in ranges(letters):
        w(f"    {{{hexa(first)}, {hexa(last)}}},")
    w("};")
    w("/// The Arabic diacritic marks (tashkeel), presentation forms included.")
    w("inline constexpr CodeRange kArabicMarks[] = {")
    for first, last, _ in ranges(marks):
        w(f"    {{{hexa(first)}, {hexa(last)}}},")
    w("};")
    w("")
    w("/// Bidirectional classes, named as in the database.")
    w("enum class BidiClass : uint8_t { L, R, AL, EN, ES, ET, AN, CS, NSM, BN, B, S, WS, ON, LRE, LRO, RLE, RLO, PDF, LRI, RLI, FSI, PDI };")
    w("struct BidiRange {")
    w("    char32_t first, last;")
    w("    BidiClass type;")
    w("};")
    w("/// The code points whose class FriBidi gives otherwise than the database.")
    w("inline constexpr BidiRange kBidiClasses[] = {")
    for first, last, t in bidi:
        w(f"    {{{hexa(first)}, {hexa(last)}, BidiClass::{t}}},")
    w("};")
    w("")
    w("struct MirrorPair {")
    w("    char32_t from, to;")
    w("};")
    w("/// Mirrored pairs that FriBidi does not know.")
    w("inline constexpr MirrorPair kMirrors[] = {")
    for cp, to in mirrors:
        w(f"    {{{hexa(cp)}, {hexa(to)}}},")
    w("};")
    w("")
    w("struct Bracket {")
    w("    char32_t bracket;")
    w("    char32_t opening;  ///< the opening bracket of its pair")
    w("    bool open;")
    w("};")
    w("/// Paired brackets that FriBidi does not know.")
    w("inline constexpr Bracket kBrackets[] = {")
    for cp, opening, is_open in brackets:
        w(f"    {{{hexa(cp)}, {hexa(opening)}, {'true' if is_open else 'false'}}},")
    w("};")
    w("")
    w("}  // namespace engine::detail")
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", OUT], check=True, cwd=ROOT)
    print(f"{OUT}: {len(joining)} joining ranges, {len(forms)} letters with forms, {len(ligatures)} lam-alefs, "
          f"{len(bidi)} bidi ranges, {len(mirrors)} mirrors, {len(brackets)} brackets")


if __name__ == "__main__":
    main()
