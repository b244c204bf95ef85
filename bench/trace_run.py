#!/usr/bin/env python3
"""Figures of tessaline-export --trace: a loop of about 1,000,000 block steps over three
integer variables, in each traced language. Prints the wall time of the traced run, the size of
its trace file and, for comparison, the wall time of the same program under --run.

usage: trace_run.py EXPORT_BINARY [DEFINITIONS_DIR]
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TURNS = 333331  # three steps a turn and five around the loop: 999,998 steps


def block(kind, ident, text=None, children=None):
    body = f'<text><![CDATA[{text}]]></text>' if text is not None else ''
    group = ''
    if children is not None:
        group = (' bh="50" brx="50" bry="59" memW="280" memH="182" mem_vscroll="1"'
                 ' mem_hscroll="0" mem_wordwrap="1" fw="140" fh="91" folded="0"')
        body += f'<branch hash="{ident + 100}"><x>50</x><y>59</y>{"".join(children)}</branch>'
    return (f'<block type="{kind}" frame="0" x="0" y="0" h="51" w="140" hash="{ident}"'
            f' fontsize="8" fontstyle="0"{group}>{body}</block>')


def project(language):
    declarations = ''
    if language != 'Python 3':
        kind = 'integer' if language == 'Pascal' else 'int'
        declarations = ''.join(f'<var type="{kind}" size="1" init="" name="{name}" '
                               'extern="cbUnchecked"/>' for name in 'isn')
    assign = ' := ' if language == 'Pascal' else ' = '
    blocks = [block('blInstr', 2, f'i{assign}0'), block('blInstr', 3, f's{assign}0'),
              block('blInstr', 4, f'n{assign}{TURNS}'),
              block('blWhile', 5, 'i < n', [block('blInstr', 6, f'i{assign}i + 1'),
                                             block('blInstr', 7, f's{assign}s + 2')])]
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<project language="{language}" tslnVersion="0.1.0.1" var_win_h="300" var_win_w="500">'
            '<pages><page name="mainPage#!" hScrollRange="800" vScrollRange="600" hScrollPos="0"'
            f' vScrollPos="0"/></pages>{declarations}<routine>'
            '<block type="blMain" frame="0" x="10" y="10" h="200" w="200" bh="50" brx="50" bry="59"'
            ' hash="1" fontsize="8" fontstyle="0" memW="280" memH="182" mem_vscroll="1"'
            ' mem_hscroll="0" mem_wordwrap="1" fw="140" fh="91" folded="0" ZOrdVal="0">'
            f'<branch hash="99"><x>50</x><y>59</y>{"".join(blocks)}</branch></block>'
            '</routine></project>\n')


def timed(arguments, folder):
    start = time.monotonic()
    result = subprocess.run(arguments, cwd=folder, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE,
                            env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
    if result.returncode != 0:
        sys.exit(result.stderr.decode(errors='replace'))
    return time.monotonic() - start


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    extra = [f'-langDefinitionsDir={os.path.abspath(sys.argv[2])}'] if len(sys.argv) > 2 else []
    print(f'{"language":<10} {"steps":>9} {"traced s":>9} {"trace MB":>9} {"run s":>7}')
    with tempfile.TemporaryDirectory() as folder:
        for language in ('Python 3', 'ANSI C', 'Java', 'Pascal'):
            path = os.path.join(folder, 'loop.xml')
            with open(path, 'w') as file:
                file.write(project(language))
            trace = os.path.join(folder, 'loop.jsonl')
            traced = timed([binary, path, '--trace', trace] + extra, folder)
            with open(trace, 'rb') as file:
                steps = sum(1 for _ in file) - 2
            size = os.path.getsize(trace) / 1e6
            plain = timed([binary, path, '--run'] + extra, folder)
            print(f'{language:<10} {steps:>9} {traced:>9.2f} {size:>9.1f} {plain:>7.2f}')


if __name__ == '__main__':
    main()
