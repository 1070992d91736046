"""Reads a picture table: the checked-in list of a pack's picture names.

One line per picture, tab-separated: name, tile width, tile height, tiles,
transparent (0 or 1). Lines starting with '#' and empty lines are skipped.
"""


class TableError(Exception):
    pass


def read(path):
    """[(name, tile width, tile height, tiles, transparent)] in file order."""
    rows, seen = [], set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith("#"):
                continue
            where = "%s:%d" % (path, number)
            cells = line.split("\t")
            if len(cells) != 5:
                raise TableError("%s: 5 tab-separated columns expected, found %d" % (where, len(cells)))
            name = cells[0]
            try:
                tw, th, tiles, transparent = (int(c) for c in cells[1:])
            except ValueError:
                raise TableError("%s: sizes, tiles and transparent must be numbers" % where)
            if not name or name != name.strip():
                raise TableError("%s: empty name or blanks around it" % where)
            if min(tw, th, tiles) < 1 or transparent not in (0, 1):
                raise TableError("%s: sizes and tiles must be positive, transparent 0 or 1" % where)
            if name in seen:
                raise TableError("%s: %s is listed twice" % (where, name))
            seen.add(name)
            rows.append((name, tw, th, tiles, transparent))
    return rows
