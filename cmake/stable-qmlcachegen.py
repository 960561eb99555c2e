#!/usr/bin/env python3
# Runs qmlcachegen, then puts each run of its local variable declarations in one order.
# qmlcachegen declares a function's registers in the order of a hash of pointers, which changes
# from run to run and with the checkout's path: the compiled QML would then miss the compiler
# cache in every fresh clone. Declarations without initialisers may stand in any order.
import re
import subprocess
import sys

DECLARATION = re.compile(r"^(?!(return|delete|throw|goto|co_return|co_yield|case)\b)[A-Za-z_][^;=(){}\"]*[ *&]r[0-9]+_[0-9]+;\n$")


def main() -> int:
    qmlcachegen, *args = sys.argv[1:]
    done = subprocess.run([qmlcachegen, *args])
    if done.returncode != 0 or "-o" not in args:
        return done.returncode
    output = args[args.index("-o") + 1]
    with open(output, encoding="utf-8") as f:
        lines = f.readlines()
    ordered, run = [], []
    for line in lines + [""]:
        if DECLARATION.match(line):
            run.append(line)
            continue
        ordered.extend(sorted(run))
        run = []
        ordered.append(line)
    with open(output, "w", encoding="utf-8") as f:
        f.writelines(ordered)
    return 0


if __name__ == "__main__":
    sys.exit(main())
