#!/usr/bin/python3
"""Writes the per-model workbooks (.xls) from their text sources.

Source format (one file per layout, shared by the models of that layout):
  # comment                       ignored; blank lines too
  @models RZ10 RZ12 ...           models this source writes a workbook for
  @output INS_{model}.xls         file name of each model's workbook
  @include other.wb               reads another source here (relative path)
  @sheet Name                     starts a sheet; @sheet "Group3 " keeps blanks
  @sheet {RZ60} Group21           a sheet only some models carry
  @only RZ20 RZ30 / @except RZ10 / @all   model filter for the following rows
  {RZ20,RZ30}<TAB>cells...        model filter for one row; {!RZ10} excludes
  cell<TAB>cell<TAB>...           one worksheet row, from column 0

Cells: an integer (-1, 12) or decimal (1.5) is a number cell; 'text forces a
text cell; "" is an empty text cell; an empty field leaves the cell blank;
anything else is a text cell as written (hex stays text: 0x2000).
"""
import argparse
import os
import re
import sys

import xlwt

INT_RE = re.compile(r'^-?[0-9]+$')
FLOAT_RE = re.compile(r'^-?[0-9]*\.[0-9]+$')
FILTER_RE = re.compile(r'^\{(!?)([A-Za-z0-9_.\-]+(?:,[A-Za-z0-9_.\-]+)*)\}$')


class SourceError(Exception):
    pass


class Workbook:
    def __init__(self):
        self.sheets = []  # [name, filter, rows]; rows: [(filter, cells)]


def parse_filter(text, where):
    m = FILTER_RE.match(text)
    if not m:
        raise SourceError('%s: bad model filter %r' % (where, text))
    return (m.group(1) == '!', set(m.group(2).split(',')))


def applies(flt, model):
    if flt is None:
        return True
    negate, models = flt
    return (model not in models) if negate else (model in models)


def parse_source(path, state, seen):
    path = os.path.abspath(path)
    if path in seen:
        raise SourceError('%s: included twice' % path)
    seen.add(path)
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    for n, raw in enumerate(lines, 1):
        where = '%s:%d' % (path, n)
        line = raw.rstrip('\r')
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        if line.startswith('@'):
            word, _, rest = line.partition(' ')
            rest = rest.strip()
            if word == '@models':
                state['models'] = rest.split()
            elif word == '@output':
                state['output'] = rest
            elif word == '@include':
                parse_source(os.path.join(os.path.dirname(path), rest), state, seen)
            elif word == '@sheet':
                flt = None
                if rest.startswith('{'):
                    ftext, _, rest = rest.partition(' ')
                    flt = parse_filter(ftext, where)
                    rest = rest.strip()
                if len(rest) >= 2 and rest[0] == '"' and rest[-1] == '"':
                    rest = rest[1:-1]
                if not rest:
                    raise SourceError('%s: sheet without a name' % where)
                state['sheets'].append([rest, flt, []])
                state['block'] = None
            elif word == '@only':
                state['block'] = (False, set(rest.split()))
            elif word == '@except':
                state['block'] = (True, set(rest.split()))
            elif word == '@all':
                state['block'] = None
            else:
                raise SourceError('%s: unknown directive %s' % (where, word))
            continue
        if not state['sheets']:
            raise SourceError('%s: row before any @sheet' % where)
        cells = line.split('\t')
        flt = state['block']
        if cells and cells[0].startswith('{'):
            rowflt = parse_filter(cells[0], where)
            if flt is not None:
                raise SourceError('%s: row filter inside an @only/@except block' % where)
            flt = rowflt
            cells = cells[1:]
        state['sheets'][-1][2].append((flt, cells))


def cell_value(text):
    if text == '':
        return None
    if text == '""':
        return ''
    if text.startswith("'"):
        return text[1:]
    if INT_RE.match(text):
        return int(text)
    if FLOAT_RE.match(text):
        return float(text)
    return text


def write_model(state, model, out_path):
    wb = xlwt.Workbook(encoding='utf-8')
    count = 0
    for name, sflt, rows in state['sheets']:
        if not applies(sflt, model):
            continue
        ws = wb.add_sheet(name, cell_overwrite_ok=False)
        r = 0
        for flt, cells in rows:
            if not applies(flt, model):
                continue
            for c, text in enumerate(cells):
                v = cell_value(text)
                if v is not None:
                    ws.write(r, c, v)
            r += 1
        count += 1
    if count == 0:
        raise SourceError('%s: no sheet for model %s' % (out_path, model))
    tmp = out_path + '.part'
    wb.save(tmp)
    os.replace(tmp, out_path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', required=True, help='folder for the .xls files')
    ap.add_argument('--qrc', help='resource collection file to write')
    ap.add_argument('--prefix', default='/configs')
    ap.add_argument('--stamp')
    ap.add_argument('sources', nargs='+')
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    written = []
    try:
        for src in args.sources:
            state = {'models': [], 'output': None, 'sheets': [], 'block': None}
            parse_source(src, state, set())
            if not state['models'] or not state['output']:
                raise SourceError('%s: needs @models and @output' % src)
            for model in state['models']:
                fname = state['output'].replace('{model}', model)
                if fname in written:
                    raise SourceError('%s: %s written by two sources' % (src, fname))
                write_model(state, model, os.path.join(args.out, fname))
                written.append(fname)
    except (SourceError, OSError, ValueError, Exception) as e:  # noqa: B902
        print('wbgen: error: %s' % e, file=sys.stderr)
        return 1
    if args.qrc:
        with open(args.qrc + '.part', 'w', encoding='utf-8') as q:
            q.write('<RCC>\n  <qresource prefix="%s">\n' % args.prefix)
            for fname in sorted(written):
                q.write('    <file alias="%s">%s</file>\n'
                        % (fname, os.path.join(os.path.abspath(args.out), fname)))
            q.write('  </qresource>\n</RCC>\n')
        os.replace(args.qrc + '.part', args.qrc)
    if args.stamp:
        with open(args.stamp, 'w') as s:
            s.write('\n'.join(written) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
