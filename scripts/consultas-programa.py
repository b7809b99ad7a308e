#!/usr/bin/env python3
"""The Jet SQL texts the program sends, gathered from its sources.

Every string literal (adjacent literals joined) that starts with SELECT,
INSERT, UPDATE or DELETE and stands whole (not glued to other text with "+")
becomes one line "file:line<TAB>statement" of tests/core/datos/
consultas_programa.txt, which the server test of the corpus translates and
prepares. platform/ (the database layer's own SQL) is left out. Run it from
the top folder whenever queries change:  python3 scripts/consultas-programa.py
"""
import os
import re
import sys

SKIP = {"build", "tests", "bench", "scripts", "cmake", "platform", ".git", ".ci"}
LITERAL = re.compile(r'(?:u8|u|L)?R"([^(]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"', re.S)
STATEMENT = re.compile(r"^\s*(SELECT|INSERT|UPDATE|DELETE)\b", re.I)


def unescape(text):
    if "\\" not in text:
        return text
    return re.sub(r'\\(["\\\'nt])', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def whole(text):
    """False for the first piece of a text completed later (sql += ...)."""
    t = text.strip()
    if t.count("[") != t.count("]") or t.count("(") != t.count(")") or t.count("'") % 2:
        return False
    kind = t.split(None, 1)[0].upper()
    needs = {"SELECT": r"\bFROM\b", "INSERT": r"\bINTO\b", "UPDATE": r"\bSET\b", "DELETE": r"\bFROM\b"}[kind]
    if not re.search(needs, t, re.I):
        return False
    last = re.split(r"\s+", t)[-1].upper() if t else ""
    return last not in {"WHERE", "AND", "OR", "FROM", "BY", "SET", "ON", "IN", "NOT", "SELECT", "JOIN", "=", ",", "("} \
        and not t.endswith((",", "=", "(", "<", ">"))


def statements(path):
    src = open(path, encoding="utf-8", errors="replace").read()
    toks = []
    for m in LITERAL.finditer(src):
        text = m.group(2) if m.group(2) is not None else unescape(m.group(3))
        toks.append((m.start(), m.end(), text))
    i = 0
    while i < len(toks):
        start, end, text = toks[i]
        j = i
        while j + 1 < len(toks) and not src[toks[j][1] : toks[j + 1][0]].strip():
            j += 1
            text += toks[j][2]
            end = toks[j][1]
        if STATEMENT.match(text):
            glued = re.search(r"\+\s*(QStringLiteral\(|QString\(|QLatin1String\()?\s*$", src[max(0, start - 60) : start])
            glued = glued or re.match(r"\s*\)?\s*\+", src[end : end + 20])
            if not glued and whole(text):
                yield src.count("\n", 0, start) + 1, " ".join(text.split())
        i = j + 1


def main():
    found = {}
    for top in sorted(os.listdir(".")):
        if top in SKIP or not os.path.isdir(top):
            continue
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    for line, sql in statements(path):
                        found.setdefault(sql, f"{path}:{line}")
    out = "tests/core/datos/consultas_programa.txt"
    with open(out, "w", encoding="utf-8") as f:
        for sql, where in sorted(found.items(), key=lambda kv: kv[1]):
            f.write(f"{where}\t{sql}\n")
    print(f"{len(found)} consultas en {out}", file=sys.stderr)


if __name__ == "__main__":
    main()
