#!/bin/sh
# Regenerates the dBASE data files in tests/data/dbf with independent
# writers (Debian: apt-get install python3-dbf shapelib), for the tests
# that read files other tools wrote. The tests read the committed files and
# need neither tool.
#
#   PYDBF.DBF     python3-dbf, dBASE III: C, N, D and L fields, blank values,
#                 one record marked deleted
#   SHAPELIB.DBF  shapelib's dbfcreate and dbfadd: a C and an N field
#   MEMO.DBF      python3-dbf, dBASE III with a memo field (and MEMO.DBT)
#   FOXPRO.DBF    python3-dbf, Visual FoxPro
set -eu
out=${1:-$(dirname "$0")/../tests/data/dbf}
mkdir -p "$out"
out=$(cd "$out" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

/usr/bin/python3 - <<'PY'
import datetime
import dbf

t = dbf.Table('pydbf.dbf', 'name C(20); city C(15); age N(3,0); joined D; active L', dbf_type='db3')
t.open(dbf.READ_WRITE)
for row in [("Zoe Quist", "Oslo", 34, datetime.date(1993, 4, 1), True),
            ("adam Berg", "Bergen", 27, datetime.date(1991, 12, 24), False),
            ("Gone Away", "Nowhere", 99, None, None),
            ("Mia Holm", "Tromso", 51, None, None)]:
    t.append(row)
dbf.delete(t[2])
t.close()

m = dbf.Table('memo.dbf', 'name C(10); notes M', dbf_type='db3')
m.open(dbf.READ_WRITE)
m.append(("One", "a memo"))
m.close()

v = dbf.Table('foxpro.dbf', 'name C(10); qty N(5,0)', dbf_type='vfp')
v.open(dbf.READ_WRITE)
v.append(("One", 5))
v.close()
PY

dbfcreate shapelib.dbf -s NAME 12 -n SCORE 6 2
dbfadd shapelib.dbf "Bravo" 12.5
dbfadd shapelib.dbf "alpha" 3
dbfadd shapelib.dbf "Charlie" 100

cp pydbf.dbf "$out/PYDBF.DBF"
cp shapelib.dbf "$out/SHAPELIB.DBF"
cp memo.dbf "$out/MEMO.DBF"
cp memo.dbt "$out/MEMO.DBT"
cp foxpro.dbf "$out/FOXPRO.DBF"
