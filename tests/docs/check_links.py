#!/usr/bin/env python3
"""Checks the relative links of the project's Markdown pages.

    check_links.py ROOT

reads ROOT/README.md and every ROOT/docs/*.md and follows each relative link
and image: the file it names must exist inside ROOT, and a #anchor must name
a heading of the Markdown page it points to, as GitHub derives anchors from
headings. Links with a scheme (https:, mailto:) are left alone, and so is
everything inside code. Prints one line per broken link, FILE:LINE: what is
wrong, and exits 1 if there is one, 2 if it cannot read a page.
"""

import re
import sys
import unicodedata
import urllib.parse
from pathlib import Path

FENCE = re.compile(r"^ *(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}#{1,6}(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
# [text](target) and ![alt](target), the text holding at most one level of
# brackets ("[87a]" in an image's description), an optional "title" after
# the target.
INLINE_LINK = re.compile(
    r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^)\s]+)(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(\S+)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:|^//")


def lines_outside_code(text):
    """(line number, line) of every line outside fenced code blocks."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        opening = FENCE.match(line)
        if fence is None:
            if opening:
                fence = opening.group(1)
            else:
                yield number, line
        elif opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence):
            fence = None


def heading_text_as_shown(heading):
    """The heading's text as the page shows it: code spans without their
    backticks, links by their text, emphasis without its marks."""
    shown = CODE_SPAN.sub(lambda m: m.group(2).strip(), heading)
    shown = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", shown)
    return re.sub(r"(\*+|(?<!\w)_+|_+(?!\w))", "", shown)


def anchor_of(heading):
    """GitHub's anchor for a heading: lower case, punctuation dropped except
    '-' and '_', each space a '-'."""
    kept = []
    for character in heading_text_as_shown(heading).strip().lower():
        category = unicodedata.category(character)
        if character in "-_ " or category[0] in "LNM":
            kept.append("-" if character == " " else character)
    return "".join(kept)


def anchors_of(text):
    """Every anchor a page offers; a repeated heading gets -1, -2, ..."""
    anchors = set()
    seen = {}
    previous = ""
    for _, line in lines_outside_code(text):
        heading = None
        atx = ATX_HEADING.match(line)
        if atx:
            heading = atx.group(1) or ""
        elif SETEXT_UNDERLINE.match(line) and previous.strip() and not previous.lstrip().startswith(
                ("|", "-", "*", "#")):
            heading = previous.strip()
        previous = line
        if heading is None:
            continue
        anchor = anchor_of(heading)
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        anchors.add(anchor if count == 0 else f"{anchor}-{count}")
    return anchors


def link_targets(text):
    """(line number, target) of every link and image outside code."""
    for number, line in lines_outside_code(text):
        line = CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line)
        for link in INLINE_LINK.finditer(line):
            yield number, link.group(1).strip("<>")
        definition = REFERENCE_DEFINITION.match(line)
        if definition:
            yield number, definition.group(1).strip("<>")


def problems_of(page, root, read):
    text = read(page)
    for number, target in link_targets(text):
        if SCHEME.match(target):
            continue
        path_part, _, anchor = target.partition("#")
        where = f"{page.relative_to(root)}:{number}"
        linked = page
        if path_part:
            linked = (page.parent / urllib.parse.unquote(path_part)).resolve()
            if not linked.is_relative_to(root):
                yield f"{where}: link {target} leaves the project"
                continue
            if not linked.exists():
                yield f"{where}: link {target}: no file {linked.relative_to(root)}"
                continue
        if anchor and linked.suffix == ".md" and \
                urllib.parse.unquote(anchor) not in anchors_of(read(linked)):
            yield f"{where}: link {target}: no heading with anchor #{anchor} " \
                  f"in {linked.relative_to(root)}"


def main(arguments):
    if len(arguments) != 1:
        print("usage: check_links.py ROOT", file=sys.stderr)
        return 2
    root = Path(arguments[0]).resolve()
    pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    texts = {}

    def read(page):
        if page not in texts:
            texts[page] = page.read_text(encoding="utf-8")
        return texts[page]

    try:
        problems = [problem for page in pages for problem in problems_of(page, root, read)]
    except (OSError, UnicodeDecodeError) as error:
        print(f"check_links: cannot read {error.filename or error}: "
              f"{getattr(error, 'strerror', None) or error}", file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    print(f"{len(pages)} pages checked, {len(problems)} broken links")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
