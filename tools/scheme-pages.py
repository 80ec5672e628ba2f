#!/usr/bin/env python3
"""Loads level-scheme drawings into headless Chromium, many per page, and prints the verdict of
the page script (overlapping labels and arrows, elements outside the viewBox).

scheme-pages.py BROWSER CHECK.js SVG-FOLDER BATCH WORK-FOLDER; exit code 1 on any problem."""
import html, os, re, subprocess, sys

browser, script, folder, batch, work = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
os.makedirs(work, exist_ok=True)
check = open(script, encoding='utf-8').read()
names = sorted(n for n in os.listdir(folder) if n.endswith('.svg'))
total_problems = drawings = elements = 0
for start in range(0, len(names), batch):
    parts = ['<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>']
    for name in names[start:start + batch]:
        svg = open(os.path.join(folder, name), encoding='utf-8').read()
        svg = re.sub(r'^<\?xml[^>]*\?>\s*', '', svg)
        parts.append('<div class="scheme" data-name="%s">%s</div>' % (html.escape(name), svg))
    parts.append('<script>%s</script></body></html>' % check)
    page = os.path.join(work, 'page-%d.html' % (start // batch))
    open(page, 'w', encoding='utf-8').write(''.join(parts))
    profile = os.path.join(work, 'profile-%d' % (start // batch))
    out = subprocess.run([browser, '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                          '--disable-background-networking', '--disable-component-update', '--disable-sync',
                          '--user-data-dir=' + profile, '--dump-dom', 'file://' + page],
                         capture_output=True, text=True, timeout=600).stdout
    m = re.search(r'VERDICT-BEGIN\n(.*?)VERDICT-END', out, re.S)
    if not m:
        print('no verdict from the page of %s ...' % names[start])
        total_problems += 1
        continue
    lines = html.unescape(m.group(1)).splitlines()
    for line in lines[:-1]:
        print(line)
    s = re.match(r'checked (\d+) drawing\(s\), (\d+) element\(s\), (\d+) problem', lines[-1])
    drawings += int(s.group(1)); elements += int(s.group(2)); total_problems += int(s.group(3))
print('chromium: %d drawing(s), %d element(s) measured, %d problem(s)' % (drawings, elements, total_problems))
sys.exit(1 if total_problems else 0)
