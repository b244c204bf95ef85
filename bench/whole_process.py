#!/usr/bin/env python3
"""Whole-process figures of tessaline-export: wall time and peak resident memory of code
export and picture export on projects written by make_project.py. Each case runs RUNS times
(default 3); the median time and the largest peak are printed.

usage: whole_process.py EXPORT_BINARY [RUNS] [CASE ...]
       CASE is one of the names printed in the first column (all by default).
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# name, blocks, language, shape (make_project.py), extra arguments; pictures name their file.
CASES = [
    ('code-10000', 10000, 'Pascal', 'mixed', ['-o', 'out.pas']),
    ('code-50000', 50000, 'Pascal', 'mixed', ['-o', 'out.pas']),
    ('python-10000', 10000, 'Python 3', 'mixed', ['-o', 'out.py']),
    ('python-50000', 50000, 'Python 3', 'mixed', ['-o', 'out.py']),
    ('png-1000', 1000, 'Pascal', 'mixed', ['--relayout', '--image', 'out.png']),
    ('png-2000', 2000, 'Pascal', 'mixed', ['--relayout', '--image', 'out.png']),
    ('png-10000', 10000, 'Pascal', 'mixed', ['--relayout', '--image', 'out.png']),
    ('siblings-100k', 100000, 'Pascal', 'siblings', ['-o', 'out.pas']),
    ('comments-100k', 100000, 'Pascal', 'comments', ['-o', 'out.pas']),
    ('deep-990', 990, 'Pascal', 'deep', ['-o', 'out.pas']),
    # A file of a gigabyte of zeros (sparse, so it costs no disk): refused, quickly.
    ('sparse-1g', 0, None, 'sparse', ['-o', 'out.pas']),
]
# The cases printed with the time of xmllint --noout of the same file beside them.
XMLLINT_CASES = {'code-50000'}
# The cases whose export is meant to fail.
REFUSED_CASES = {'sparse-1g'}


def make_project(folder, blocks, language, shape):
    project = os.path.join(folder, f'p-{shape}-{blocks}-{language or "none"}.xml')
    if shape == 'sparse':
        with open(project, 'wb') as f:
            f.truncate(1 << 30)
    else:
        subprocess.run([sys.executable, os.path.join(HERE, 'make_project.py'), str(blocks),
                        language, project, shape], check=True)
    return project


def xmllint_seconds(project, runs):
    if not shutil.which('xmllint'):
        return None
    times = []
    for _ in range(runs):
        start = time.monotonic()
        subprocess.run(['xmllint', '--noout', project], check=False)
        times.append(time.monotonic() - start)
    return statistics.median(times)


def run_once(binary, arguments, folder):
    start = time.monotonic()
    # Standard error goes to a file: a pipe read only after the end would fill and stop an
    # export that reports many errors.
    with open(os.devnull, 'wb') as null, tempfile.TemporaryFile() as stderr:
        process = subprocess.Popen([binary] + arguments, cwd=folder, stdout=null,
                                   stderr=stderr,
                                   env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        seconds = time.monotonic() - start
        stderr.seek(0)
        errors = stderr.read().decode(errors='replace').strip()
    # ru_maxrss is in kilobytes on Linux.
    return seconds, usage.ru_maxrss / 1024.0, process.returncode, errors


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    chosen = set(sys.argv[3:])
    print(f'{"case":<14} {"median s":>9} {"peak MB":>9}   ({runs} runs each)')
    with tempfile.TemporaryDirectory() as folder:
        projects = {}
        for name, blocks, language, shape, arguments in CASES:
            if chosen and name not in chosen:
                continue
            key = (blocks, language, shape)
            project = projects.get(key)
            if project is None:
                project = make_project(folder, blocks, language, shape)
                projects[key] = project
            times = []
            peak = 0.0
            failure = ''
            for _ in range(runs):
                seconds, megabytes, code, errors = run_once(binary, [project] + arguments,
                                                            folder)
                times.append(seconds)
                peak = max(peak, megabytes)
                if (code != 0) != (name in REFUSED_CASES):
                    failure = f'  exit {code}: {errors[:200]}'
            note = ''
            if name in XMLLINT_CASES:
                lint = xmllint_seconds(project, runs)
                if lint:
                    median = statistics.median(times)
                    note = f'   xmllint --noout {lint:.2f} s, ratio {median / lint:.2f}'
            print(f'{name:<14} {statistics.median(times):9.2f} {peak:9.0f}{failure}{note}',
                  flush=True)


if __name__ == '__main__':
    main()
