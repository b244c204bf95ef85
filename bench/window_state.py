#!/usr/bin/env python3
"""Peak resident memory of Tessaline opening a project whose window state asks for huge
windows: the code editor 2147483647 pixels square, the other windows a million pixels. The
program runs on the offscreen platform, whose windows are images of their size; it is ended
after SECONDS (default 5), once the project is open and every window shown.

usage: window_state.py TESSALINE_BINARY [SECONDS]
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

HUGE = '2147483647'
LARGE = '1000000'


def project_text():
    state = ''
    for prefix in ('func_', 'struct_', 'var_'):
        state += (f'{prefix}win_show="1" {prefix}win_x="100" {prefix}win_y="100" '
                  f'{prefix}win_h="{LARGE}" ')
    state += f'var_win_w="{LARGE}" '
    for prefix, size in (('src_', HUGE), ('tree_', LARGE)):
        state += (f'{prefix}win_show="1" {prefix}win_x="100" {prefix}win_y="100" '
                  f'{prefix}win_w="{size}" {prefix}win_h="{size}" ')
    state += (f'src_win_sel_start="0" nav_win_show="1" nav_win_x="100" nav_win_y="100" '
              f'nav_win_width="{LARGE}" nav_win_height="{LARGE}"')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<project language="Pascal" {state}><pages><page name="mainPage#!" '
            'hScrollRange="800" vScrollRange="600" hScrollPos="0" vScrollPos="0"/></pages>'
            '</project>\n')


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.abspath(sys.argv[1])
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    with tempfile.TemporaryDirectory() as folder:
        project = os.path.join(folder, 'windows.xml')
        settings = os.path.join(folder, 'settings.ini')
        with open(project, 'w', encoding='utf-8') as out:
            out.write(project_text())
        with open(settings, 'w', encoding='utf-8') as out:
            out.write('[Settings]\nCurrentLanguageName=Pascal\n')
        process = subprocess.Popen([binary, f'-settingsFile={settings}', project],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
        time.sleep(seconds)
        process.send_signal(signal.SIGTERM)
        _, _, usage = os.wait4(process.pid, 0)
    # ru_maxrss is in kilobytes on Linux.
    print(f'huge window state: peak {usage.ru_maxrss / 1024.0:.0f} MB')


if __name__ == '__main__':
    main()
