#!/usr/bin/env python3
"""Whole-process figures of tessaline-export: wall time and peak resident memory of code
export and picture export on projects written by make_project.py. Each case runs RUNS times
(default 3); the median time and the largest peak are printed.

usage: whole_process.py EXPORT_BINARY [RUNS] [CASE ...]
       CASE is one of the names printed in the first column (all by default).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# name, blocks, extra arguments; the output file name is appended for pictures.
CASES = [
    ('code-10000', 10000, ['-o', 'out.pas']),
    ('code-50000', 50000, ['-o', 'out.pas']),
    ('png-1000', 1000, ['--relayout', '--image', 'out.png']),
    ('png-2000', 2000, ['--relayout', '--image', 'out.png']),
    ('png-10000', 10000, ['--relayout', '--image', 'out.png']),
]


def run_once(binary, arguments, folder):
    start = time.monotonic()
    with open(os.devnull, 'wb') as null:
        process = subprocess.Popen([binary] + arguments, cwd=folder, stdout=null,
                                   stderr=subprocess.PIPE,
                                   env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        errors = process.stderr.read().decode(errors='replace').strip()
        process.stderr.close()
    seconds = time.monotonic() - start
    # ru_maxrss is in kilobytes on Linux.
    return seconds, usage.ru_maxrss / 1024.0, process.returncode, errors


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    chosen = set(sys.argv[3:])
    print(f'{"case":<12} {"median s":>9} {"peak MB":>9}   ({runs} runs each)')
    with tempfile.TemporaryDirectory() as folder:
        projects = {}
        for name, blocks, arguments in CASES:
            if chosen and name not in chosen:
                continue
            project = projects.get(blocks)
            if project is None:
                project = os.path.join(folder, f'p{blocks}.xml')
                subprocess.run([sys.executable, os.path.join(HERE, 'make_project.py'),
                                str(blocks), 'Pascal', project], check=True)
                projects[blocks] = project
            times = []
            peak = 0.0
            failure = ''
            for _ in range(runs):
                seconds, megabytes, code, errors = run_once(binary, [project] + arguments,
                                                            folder)
                times.append(seconds)
                peak = max(peak, megabytes)
                if code != 0:
                    failure = f'  exit {code}: {errors[:200]}'
            print(f'{name:<12} {statistics.median(times):9.2f} {peak:9.0f}{failure}',
                  flush=True)


if __name__ == '__main__':
    main()
