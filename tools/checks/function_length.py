#!/usr/bin/env python3
"""Fails when a function body in src/ is longer than the limit (100 lines).

A function's length is counted from the line of its opening brace to the line of its closing
brace, both included. The sources are read as we write them (formatted by .clang-format): the
braces are matched after comments, strings, characters and preprocessor lines are blanked out,
and each brace outside a function is told apart by what comes before it:
- a namespace, extern "C", class, struct, union or enum body is not a function, but the
  functions defined in it are (a member's name gets its class's in front: Cache::Trim);
- a function body follows a parameter list (with its qualifiers, a trailing return type or a
  constructor's initialiser list after it); a lambda given to a variable outside any function is
  a function under the variable's name;
- anything else (an initialiser list, a member's braced initialiser) is not a function.
Everything inside a function body, lambdas and local classes included, belongs to it.

Known long functions still to be split may be listed in tools/checks/function_length_allow.txt
(one "path name" a line, the path relative to the root, e.g. src/flow/Flow.cpp Flow::Update): they
are reported but do not fail. An entry that is no longer over the limit fails, so that the list
only shrinks.

Usage: tools/checks/function_length.py [ROOT] [--allow FILE] [--limit N]
       (exit 0 clean, 1 when a function is too long, a listed one is not, or a file cannot be read)
"""
import argparse
import bisect
import os
import re
import sys

LIMIT = 100
CLASS_KEYS = ("class", "struct", "union", "enum")
# Parenthesised words in a declaration that are not its parameter list.
NOT_PARAMETERS = {"decltype", "alignas", "sizeof", "noexcept", "__attribute__", "__declspec", "throw"}


def blank(text):
    """TEXT with comments, string and character literals and preprocessor lines turned to spaces
    (their quotes kept), so that no brace inside them is seen; newlines stay where they were."""
    out = list(text)
    n = len(text)
    i = 0
    line_start = True  # only blanks since the last newline

    def wipe(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if line_start and c == "#":
            j = i
            while j < n and text[j] != "\n":
                j += 2 if text[j] == "\\" and j + 1 < n else 1
            wipe(i, j)
            i = j
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            wipe(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            wipe(i, j)
            i = j
        elif c == '"':
            if i > 0 and text[i - 1] == "R" and (i < 2 or not (text[i - 2].isalnum() or text[i - 2] == "_")
                                                or text[max(0, i - 3):i - 1] == "u8"
                                                or text[i - 2] in "LuU"):
                close = text.find("(", i)
                delimiter = text[i + 1:close]
                end = text.find(")" + delimiter + '"', close)
                end = n if end < 0 else end + len(delimiter) + 1
                wipe(i + 1, end)
                i = end + 1
            else:
                j = i + 1
                while j < n and text[j] != '"' and text[j] != "\n":
                    j += 2 if text[j] == "\\" else 1
                wipe(i + 1, min(j, n))
                i = j + 1
        elif c == "'":
            # A digit separator (1'000'000) is inside a number; anything else opens a character.
            k = i - 1
            while k >= 0 and (text[k].isalnum() or text[k] in "_.'"):
                k -= 1
            if k + 1 < i and text[k + 1].isdigit():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            wipe(i + 1, min(j, n))
            i = j + 1
        else:
            i += 1
    return "".join(out)


def top_level(head):
    """HEAD with what is inside its parentheses and brackets left out: the words of the
    declaration itself."""
    out, depth = [], 0
    for c in head:
        if c in "([":
            if depth == 0:
                out.append(c)
            depth += 1
        elif c in ")]":
            depth = max(0, depth - 1)
            if depth == 0:
                out.append(c)
        elif depth == 0:
            out.append(c)
    return "".join(out)


def strip_template_clauses(head):
    """HEAD without its leading template <...> clauses and [[attributes]]."""
    while True:
        head = head.lstrip()
        if head.startswith("[["):
            end = head.find("]]")
            head = head[end + 2:] if end >= 0 else ""
            continue
        m = re.match(r"template\s*<", head)
        if not m:
            return head
        depth, i = 0, m.end() - 1
        while i < len(head):
            if head[i] == "<":
                depth += 1
            elif head[i] == ">":
                depth -= 1
                if depth == 0:
                    break
            i += 1
        head = head[i + 1:]


def mask_operators(head):
    """(HEAD, operators): HEAD with each operator name turned into a plain word (operator== into
    operator__0), so that its punctuation reads neither as an assignment nor as a parameter list;
    OPERATORS holds what each word stands for (see unmask)."""
    operators = []

    def word(m):
        operators.append(re.sub(r"\s+", " ", m.group(1).strip()))
        return f"operator__{len(operators) - 1}"

    return re.sub(r"\boperator\s*(\(\s*\)|\[\s*\]|[^\w\s(]+|\s+[\w:]+[\s*&]*)", word, head), operators


def unmask(name, operators):
    """NAME with the words of mask_operators spelled as their operators again."""
    def spelled(m):
        op = operators[int(m.group(1))].replace(" ", "")
        return "operator" + (" " if op[0].isalnum() or op[0] == "_" else "") + op

    return re.sub(r"operator__(\d+)", spelled, name)


def split_initialisers(head):
    """(declaration, initialisers): HEAD cut at a constructor's initialiser list, the first colon
    (not ::) after a closing parenthesis at the top level."""
    depth, seen_paren = 0, False
    for i, c in enumerate(head):
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
            if depth == 0 and c == ")":
                seen_paren = True
        elif c == ":" and depth == 0 and seen_paren:
            if head[i + 1:i + 2] == ":" or head[i - 1:i] == ":":
                continue
            return head[:i], head[i + 1:]
    return head, None


def cut_trailing_return(declaration):
    """DECLARATION without its trailing return type (-> T at the top level)."""
    depth = 0
    for i, c in enumerate(declaration):
        if c in "([":
            depth += 1
        elif c in ")]":
            depth -= 1
        elif depth == 0 and declaration.startswith("->", i):
            return declaration[:i]
    return declaration


def last_name(text):
    """The (qualified) name that TEXT ends with, or ''."""
    m = re.search(r"((?:\w+(?:<[^()]*?>)?\s*::\s*)*~?\w+)\s*$", text)
    return re.sub(r"\s+", "", m.group(1)) if m else ""


def classify(head):
    """What the brace after HEAD opens, with its name: ('scope' | 'class' | 'function' | 'init',
    name)."""
    h = re.sub(r"\s+", " ", head).strip()
    h = re.sub(r"\b(public|private|protected)\s*:(?!:)", " ", h).strip()
    if re.match(r"^(inline )?namespace\b", h) or re.match(r'^extern " ?"$', h):
        return "scope", ""
    h = strip_template_clauses(h)
    words = re.findall(r"\w+", h)
    first = words[0] if words else ""
    if first == "typedef" and len(words) > 1:
        first = words[1]
    if first in CLASS_KEYS:
        rest = [w for w in re.findall(r"\w+", top_level(h)) if w not in CLASS_KEYS + ("typedef", "alignas")]
        return "class", rest[0] if rest else ""
    # What is still inside an open parenthesis is an argument (a lambda in an initialiser list).
    if h.count("(") + h.count("[") > h.count(")") + h.count("]"):
        return "init", ""
    h, operators = mask_operators(h)
    top = top_level(h)
    assignment = re.search(r"(?<![=!<>+\-*/%&|^])=(?!=)", top)
    if assignment:
        if top[assignment.end():].lstrip().startswith("["):
            return "function", unmask(last_name(top[:assignment.start()]), operators)
        return "init", ""
    declaration, initialisers = split_initialisers(h)
    if initialisers is not None and re.search(r"[\w>]$", initialisers.strip()):
        return "init", ""  # a member's braced initialiser: a{1}
    declaration = cut_trailing_return(declaration)
    # The parameter list: the last top-level parenthesis opened right after a name.
    depth, opening = 0, None
    for i, c in enumerate(declaration):
        if c in "([":
            if depth == 0 and c == "(":
                name = last_name(declaration[:i])
                if name and name.split("::")[-1] not in NOT_PARAMETERS:
                    opening = (i, name)
            depth += 1
        elif c in ")]":
            depth -= 1
    if opening is None:
        return "init", ""
    return "function", unmask(opening[1], operators)


class Function:
    def __init__(self, path, name, first, last):
        self.path, self.name, self.first, self.last = path, name, first, last

    @property
    def lines(self):
        return self.last - self.first + 1


def functions(path, text):
    """Every function body of TEXT (read from PATH), in order; raises ValueError when the braces
    do not match."""
    clean = blank(text)
    newlines = [i for i, c in enumerate(clean) if c == "\n"]

    def line(at):
        return bisect.bisect_left(newlines, at) + 1

    found = []
    frames = []  # (kind, name, offset of the opening brace)
    head = []
    for at, c in enumerate(clean):
        kind = frames[-1][0] if frames else "scope"
        if kind in ("function", "inner", "init"):
            if c == "{":
                frames.append(("inner" if kind != "init" else "init", "", at))
            elif c == "}":
                closed, name, opened = frames.pop()
                if closed == "function":
                    found.append(Function(path, name, line(opened), line(at)))
                    head = []
                elif closed == "init" and (not frames or frames[-1][0] in ("scope", "class")):
                    head.append("{}")
            continue
        if c == ";":
            head = []
        elif c == "{":
            what, name = classify("".join(head))
            if what == "function" and "::" not in name:
                outer = [n for k, n, _ in frames if k == "class" and n]
                name = "::".join(outer + [name])
            frames.append((what, name, at))
            if what != "init":
                head = []
        elif c == "}":
            if not frames:
                raise ValueError(f"line {line(at)}: a closing brace with no opening one")
            frames.pop()
            head = []
        else:
            head.append(c)
    if frames:
        raise ValueError(f"line {line(frames[-1][2])}: a brace that is never closed")
    return found


def read_allowed(path):
    """The known long functions of the list at PATH: {(file, name): line of the list}."""
    allowed = {}
    if not path or not os.path.exists(path):
        return allowed, []
    faults = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            entry = raw.split("#", 1)[0].strip()
            if not entry:
                continue
            parts = entry.split(None, 1)  # a name may hold a space: Ref::operator bool
            if len(parts) != 2:
                faults.append(f"{path}:{number}: expected \"path name\", found \"{entry}\"")
                continue
            allowed[(parts[0], parts[1])] = number
    return allowed, faults


def main():
    parser = argparse.ArgumentParser(description="Fails on a function body in src/ over the limit.")
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--allow", help="the list of known long functions "
                        "(default: ROOT/tools/checks/function_length_allow.txt)")
    parser.add_argument("--limit", type=int, default=LIMIT, help=f"the most lines a body may have ({LIMIT})")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    allow_path = args.allow or os.path.join(root, "tools", "checks", "function_length_allow.txt")
    allowed, faults = read_allowed(allow_path)
    long_ones, count, files = [], 0, 0
    for dirpath, dirs, names in os.walk(os.path.join(root, "src")):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            files += 1
            try:
                with open(path, encoding="utf-8") as f:
                    found = functions(rel, f.read())
            except (OSError, UnicodeDecodeError, ValueError) as e:
                faults.append(f"{rel}: cannot be read as C++: {e}")
                continue
            count += len(found)
            long_ones += [fn for fn in found if fn.lines > args.limit]
    still_long = set()
    for fn in long_ones:
        if (fn.path, fn.name) in allowed:
            still_long.add((fn.path, fn.name))
            print(f"{fn.path}:{fn.first}: {fn.name} is {fn.lines} lines long (listed in "
                  f"{os.path.relpath(allow_path, root)}, still to be split)")
        else:
            faults.append(f"{fn.path}:{fn.first}: {fn.name} is {fn.lines} lines long, over {args.limit}: "
                          "split it into functions that say what each step is")
    for (path, name), number in sorted(allowed.items(), key=lambda item: item[1]):
        if (path, name) not in still_long:
            faults.append(f"{os.path.relpath(allow_path, root)}:{number}: {path} {name} is not over {args.limit} "
                          "lines (or no longer there): take it off the list")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} function length fault(s)")
        return 1
    print(f"{count} functions in {files} files under src/, none over {args.limit} lines"
          + (f" but the {len(still_long)} listed" if still_long else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
