#!/usr/bin/env python3
"""Writes a Tessaline project file with a main flowchart of about N blocks for the export
benchmarks: about 55% instructions, the rest if-else, for, while, case and repeat blocks,
nested four deep. Other shapes, for the cases whose cost must stay linear:
  siblings  BLOCKS instructions one after another, none with a stored id
  comments  an empty main program and BLOCKS comments on its page
  deep      BLOCKS while blocks, each inside the one before

usage: make_project.py BLOCKS LANGUAGE OUTPUT.xml [mixed|siblings|comments|deep]
"""
import random
import sys
from xml.sax.saxutils import escape

MEMO = 'memW="280" memH="182" mem_vscroll="1" mem_hscroll="0" mem_wordwrap="1"'


class Writer:
    def __init__(self, total):
        self.total = total
        self.count = 0
        self.next_id = 10
        self.random = random.Random(2026)
        self.out = []

    def ident(self):
        self.next_id += 1
        return self.next_id

    def plain(self, kind, text, width=140, height=51):
        self.count += 1
        self.out.append(
            f'<block type="{kind}" frame="0" x="0" y="0" h="{height}" w="{width}" '
            f'hash="{self.ident()}" fontsize="8" fontstyle="0">'
            f'<text><![CDATA[{text}]]></text></block>')

    def group_open(self, kind, text, extra=''):
        self.count += 1
        text_node = f'<text><![CDATA[{text}]]></text>' if text else ''
        self.out.append(
            f'<block type="{kind}" frame="0" x="0" y="0" h="131" w="240" bh="120" brx="120" '
            f'bry="109" hash="{self.ident()}" fontsize="8" fontstyle="0" {MEMO} fw="140" '
            f'fh="91" folded="0" {extra}>{text_node}')

    def branch(self, depth, count, value=None):
        self.out.append(f'<branch hash="{self.ident()}"><x>120</x><y>109</y>')
        self.sequence(depth, count)
        if value is not None:
            self.out.append(f'<value><![CDATA[{value}]]></value>')
        self.out.append('</branch>')

    def sequence(self, depth, count):
        for _ in range(count):
            if self.count >= self.total:
                return
            roll = self.random.random()
            if depth >= 4 or roll < 0.55:
                self.plain('blInstr', f'x{self.count % 50} := x{self.count % 50} + 1')
                continue
            inner = self.random.randint(1, 4)
            kind = self.random.choice(['blIfElse', 'blFor', 'blWhile', 'blCase', 'blRepeat'])
            if kind == 'blFor':
                self.group_open(kind, '', 'order="ordAsc"')
                self.branch(depth + 1, inner)
                self.out.append('<i_var>i</i_var><init_val>1</init_val><end_val>10</end_val></block>')
            elif kind == 'blIfElse':
                self.group_open(kind, 'x1 > 0', 'th="120" fbrx="229" fbry="70" trh="5" flh="229"')
                self.branch(depth + 1, inner)
                self.branch(depth + 1, inner)
                self.out.append('</block>')
            elif kind == 'blCase':
                self.group_open(kind, 'x2')
                self.branch(depth + 1, inner)
                for value in range(1, 3):
                    self.branch(depth + 1, inner, str(value))
                self.out.append('</block>')
            else:
                self.group_open(kind, 'x3 < 100')
                self.branch(depth + 1, inner)
                self.out.append('</block>')


def siblings(total):
    return ''.join(
        f'<block type="blInstr" frame="0" x="0" y="0" h="51" w="140" fontsize="8" '
        f'fontstyle="0"><text><![CDATA[x{k % 50} := {k}]]></text></block>' for k in range(total))


def deep(total):
    opening = ''.join(
        f'<block type="blWhile" frame="0" x="0" y="0" h="131" w="240" bh="120" brx="120" '
        f'bry="109" hash="{10 + 2 * k}" fontsize="8" fontstyle="0" {MEMO} fw="140" fh="91" '
        f'folded="0"><text><![CDATA[x < {k}]]></text><branch hash="{11 + 2 * k}"><x>120</x>'
        f'<y>109</y>' for k in range(total))
    return opening + '</branch></block>' * total


def comments(total):
    return ''.join(
        f'<comment x="{300 + k % 40 * 10}" y="{k * 3}" w="150" h="40" fontsize="8" v="1" '
        f'ZOrdVal="{k + 1}" isHeader="0" {MEMO}><![CDATA[note {k}]]></comment>'
        for k in range(total))


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    total, language, output = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    shape = sys.argv[4] if len(sys.argv) == 5 else 'mixed'
    tail = ''
    if shape == 'siblings':
        body = siblings(total)
    elif shape == 'deep':
        body = deep(total)
    elif shape == 'comments':
        body = ''
        tail = comments(total)
    else:
        writer = Writer(total)
        while writer.count < total:
            writer.sequence(0, total)
        body = ''.join(writer.out)
    with open(output, 'w', encoding='utf-8') as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<project language="{escape(language)}" tslnVersion="0.1.0.1" '
                'var_win_h="323" var_win_w="610">')
        f.write('<pages><page name="mainPage#!" hScrollRange="800" vScrollRange="600" '
                'hScrollPos="0" vScrollPos="0"/></pages>')
        f.write(f'<routine><block type="blMain" frame="0" x="10" y="10" h="200" w="200" bh="50" '
                f'brx="50" bry="59" hash="1" fontsize="8" fontstyle="0" {MEMO} fw="140" fh="91" '
                f'folded="0" ZOrdVal="0"><branch hash="2"><x>50</x><y>59</y>')
        f.write(body)
        f.write('</branch></block></routine>')
        f.write(tail)
        f.write('</project>\n')


if __name__ == '__main__':
    main()
