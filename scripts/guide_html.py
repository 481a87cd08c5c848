#!/usr/bin/env python3
"""The guide as one HTML file for Windows, which a clerk opens with a double click:

    guide_html.py docs/handleiding.md OUT.html

Markdown with its tables and the links of its table of contents; the screenshots are put
into the page itself, so the file stands alone. UTF-8, CR LF line ends."""
import base64
import html
import os
import re
import sys

import markdown

source, target = sys.argv[1], sys.argv[2]
folder = os.path.dirname(os.path.abspath(source))
with open(source, encoding="utf-8") as f:
    text = f.read()
body = markdown.markdown(text, extensions=["tables", "toc", "fenced_code"])


def inline_image(match):
    path = os.path.join(folder, html.unescape(match.group(1)))
    with open(path, "rb") as image:
        data = base64.b64encode(image.read()).decode("ascii")
    return 'src="data:image/png;base64,' + data + '"'


body = re.sub(r'src="([^":]+\.png)"', inline_image, body)
title = html.escape(text.splitlines()[0].lstrip("# ").strip())
page = f"""<!DOCTYPE html>
<html lang="nl">
<head>
<meta charset="utf-8">
<title>{title}</title>
<style>
body {{ font-family: Segoe UI, Arial, sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.4; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #999; padding: 0.3em 0.6em; vertical-align: top; }}
code, pre {{ font-family: Consolas, monospace; background: #f3f3f3; }}
img {{ max-width: 100%; border: 1px solid #ccc; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""
with open(target, "w", encoding="utf-8", newline="\r\n") as f:
    f.write(page)
