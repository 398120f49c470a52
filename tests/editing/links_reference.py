#!/usr/bin/env python3
"""Lists the href/src links of HTML pages with Python's own HTML parser.

Usage: links_reference.py FILE...
Prints one line per link: file, TAB, tag, TAB, attribute, TAB, value.
Values that the editor's reader skips on purpose (mailto: in href,
javascript:, "#...") are left out here too, and so are empty values.
"""
import sys
from html.parser import HTMLParser

TABLE = {"a": ["href"], "img": ["src"], "link": ["href"], "script": ["src"],
         "iframe": ["src"], "frame": ["src"], "form": ["action"], "embed": ["src"],
         "applet": ["code"], "base": ["href"], "area": ["href"], "head": ["profile"],
         "html": ["xmlns"], "ins": ["cite"]}


class Links(HTMLParser):
    def __init__(self, name):
        super().__init__(convert_charrefs=True)
        self.name = name

    def handle_starttag(self, tag, attrs):
        wanted = TABLE.get(tag)
        if not wanted:
            return
        for attr in wanted:
            for key, value in attrs:
                if key != attr:
                    continue
                if value is None:
                    break
                v = value.strip()
                low = v.lower()
                if not v or low.startswith("javascript:") or v.startswith("#"):
                    break
                if attr == "href" and low.startswith("mailto:"):
                    break
                print("%s\t%s\t%s\t%s" % (self.name, tag.upper(), attr, v))
                break

    handle_startendtag = handle_starttag


for path in sys.argv[1:]:
    with open(path, encoding="utf-8", errors="replace") as f:
        p = Links(path)
        p.feed(f.read())
        p.close()
