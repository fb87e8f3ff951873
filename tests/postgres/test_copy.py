"""copy, backup, books and the next year, between files and a server."""

import json
import signal
import sqlite3
import subprocess
import time
import unittest

from kpbook_case import KPBOOK
from server_case import FIRM_BOOK, ServerCase, psql


class CopyTest(ServerCase):
    def sums(self, done):
        return [line.split(",") for line in done.stdout.splitlines()[1:]]

    def test_there_and_back(self):
        first, second, back = self.url("there"), self.url("again"), self.folder / "back.kpbook"
        sums = [self.sums(self.run_kpbook("copy", *words, "-O", "csv"))
                for words in ((FIRM_BOOK, first), (first, second), (second, back))]
        self.assertEqual(sums[0], sums[1])
        self.assertEqual(sums[1], sums[2])
        original = self.exported(FIRM_BOOK)
        rows = {each["table"]: each["rows"] for each in json.loads(original["manifest.json"])["tables"]}
        self.assertEqual({table: int(count) for table, count, _ in sums[0]}, rows)
        self.assertEqual((rows["备忘"], rows["商品设置"]), (2, 3))
        # Tables with the same rows have one sum, others have not.
        self.assertEqual(len({total for _, count, total in sums[0] if count == "0"}), 1)
        self.assertGreater(len({total for _, _, total in sums[0]}), 15)
        for copy in (first, second, back):
            self.assertEqual(self.exported(copy), original)
            self.run_kpbook("check", copy)
        # A book can be called otherwise.
        psql("ALTER SCHEMA again RENAME TO renamed")
        second = self.url("renamed")
        # Counters go on, also behind rows that are gone.
        for copy in (first, second, back):
            self.run_kpbook("sql", copy, "Insert Into 备忘 (内容) Values ('新')")
            self.run_kpbook("sql", copy, "Insert Into 客户资料 (企业名称) Values ('新')")
            found = self.run_kpbook("sql", copy, "Select Max(编号) As a, Max(年) As b From 备忘", "-O", "csv").stdout
            self.assertEqual(found.splitlines()[1], "4,2026")
            found = self.run_kpbook("sql", copy, "Select Max(KSID) As a From 客户资料", "-O", "csv").stdout
            self.assertEqual(found.splitlines()[1], "3")
            # The types came along, too.
            self.run_kpbook("sql", copy, f"Update 商品设置 Set 产地='{'长' * 21}'", code=1)
            self.run_kpbook("sql", copy, f"Update 商品设置 Set 备注='{'长' * 400}'")

    def test_what_exists_is_refused(self):
        name, copy = self.copied("taken")
        self.run_kpbook("sql", copy, "Delete From 备忘")
        done = self.run_kpbook("copy", FIRM_BOOK, copy, code=1)
        self.assertIn("there is one already", done.stderr)
        self.assertEqual(psql(f'SELECT count(*) FROM "{name}"."备忘"'), ["0"])
        target = self.write("mine.kpbook", "mine")
        self.run_kpbook("copy", copy, target, code=1)
        self.assertEqual(target.read_text(), "mine")

    def test_what_does_not_fit_leaves_nothing(self):
        # What no program of ours writes.
        broken = self.folder / "broken.kpbook"
        self.run_kpbook("copy", FIRM_BOOK, broken)
        with sqlite3.connect(broken) as book:
            book.execute("Insert Into 备忘 (内容, 年) Values ('七万', 70000)")
        book.close()
        before = self.schemas()
        done = self.run_kpbook("copy", broken, self.url("broken"), code=1)
        self.assertIn("row 3 of 备忘 (it begins with 4) cannot be copied: Type mismatch", done.stderr)
        self.assertEqual(self.schemas(), before)
        self.run_kpbook("info", self.url("broken"), code=1)

    def test_interrupted(self):
        big = self.folder / "big.kpbook"
        self.run_kpbook("copy", FIRM_BOOK, big)
        with sqlite3.connect(big) as book:
            book.execute("With n(i) As (Select 1 Union All Select i+1 From n Where i<60000) "
                         "Insert Into 备忘 (内容) Select 'x' From n")
        book.close()
        before = self.schemas()
        for end, left in ((signal.SIGINT, []), (signal.SIGKILL, ["big"])):
            running = subprocess.Popen([KPBOOK, "copy", str(big), self.url("big")], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            while "big" not in self.schemas():
                self.assertIsNone(running.poll(), "the copy ended too soon")
            running.send_signal(end)
            running.communicate(timeout=60)
            self.assertEqual(running.returncode, 130 if end == signal.SIGINT else -end)
            self.assertEqual([name for name in self.schemas() if name not in before], left)
            self.run_kpbook("info", self.url("big"), code=1)
            listed = json.loads(self.run_kpbook("books", self.url("big"), "-O", "json").stdout)["rows"]
            self.assertNotIn("big", [row[0] for row in listed])
        # What a killed copy leaves makes way for the next.
        for _ in range(50):
            done = subprocess.run([KPBOOK, "copy", str(FIRM_BOOK), self.url("big")], capture_output=True, text=True, timeout=60)
            if done.returncode == 0:
                break
            time.sleep(0.2)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.exported(self.url("big")), self.exported(FIRM_BOOK))

    def test_backup(self):
        _, book = self.copied("kept")
        copies = self.folder / "copies"
        copies.mkdir()
        for number in range(3):
            self.run_kpbook("backup", book, copies / "firm.kpbook", "--keep", "2")
            self.run_kpbook("add", book, "supplier", f"企业名称=新{number}")
        self.assertEqual(sorted(file.name for file in copies.iterdir()), ["firm.kpbook", "firm.kpbook.1"])
        self.assertEqual([len(self.exported(copies / name)["厂商资料.csv"].splitlines()) for name in ("firm.kpbook", "firm.kpbook.1")],
                         [5, 4])
        self.assertIn("exists already", self.run_kpbook("backup", book, copies / "firm.kpbook", code=1).stderr)

    def test_progress_at_a_terminal(self):
        long = self.folder / "long.kpbook"
        self.run_kpbook("copy", FIRM_BOOK, long)
        with sqlite3.connect(long) as book:
            book.execute("With n(i) As (Select 1 Union All Select i+1 From n Where i<1500) "
                         "Insert Into 备忘 (内容) Select 'x' From n")
        book.close()
        shown, code = self.on_terminal("copy", long, self.url("shown"))
        self.assertEqual(code, 0, shown)
        self.assertRegex(shown, r"copying \[#+-+\] +\d\d%.*copying \[#{40}\] 100%\n")
        self.assertIn("copied and checked", shown)

    def test_next_year(self):
        _, book = self.copied("year")
        for words in (["close", "--month", "2", "--through", "12", "--cost", "--answer", "yes"],):
            self.run_kpbook(words[0], book, *words[1:])
        local = self.folder / "local.kpbook"
        self.run_kpbook("copy", book, local)
        targets = [(book, self.folder / "2027.kpbook"), (book, self.url("2027")), (local, self.url("2027b")),
                   (local, self.folder / "2027c.kpbook")]
        for source, target in targets:
            self.run_kpbook("new", target, "--from", source)
        books = [self.exported(target) for _, target in targets]
        for each in books[1:]:
            self.assertEqual(each, books[0])
        # 150 and 2100 bought and left, 3000+1500-900 and 200-150 tons: worked out by hand from samples/firm.
        stock = self.run_kpbook("sql", targets[1][1], "Select Sum(上期库存数量) As q From 仓库余额表 Where pdID=3", "-O", "csv").stdout
        self.assertEqual(float(stock.splitlines()[1]), 3000 + 1500 - 900 + 200 - 150)


class BooksTest(ServerCase):
    def test_list(self):
        name, book = self.copied("列出")
        bare = f"{self.folder.name} 空"
        self.run_kpbook("new", self.url(bare.replace(" ", "%20")), "--bare")
        place = book.split("&book=")[0]
        lists = [json.loads(self.run_kpbook("books", url, "-O", "json").stdout) for url in (place, book)]
        self.assertEqual(lists[0], lists[1])
        self.assertEqual([column["name"] for column in lists[0]["columns"]],
                         ["book", "单位名称", "年份", "first month", "last month", "format", "bytes"])
        rows = {row[0]: row[1:] for row in lists[0]["rows"]}
        self.assertEqual(rows[name][:5], ["测试商行", 2026, 1, 2, 2])
        self.assertEqual(rows[bare][:5], [None, None, None, None, 2])
        size = psql(f"SELECT sum(pg_total_relation_size(oid)) FROM pg_class WHERE relkind = 'r' AND relnamespace = '\"{name}\"'::regnamespace")
        self.assertEqual(rows[name][5], float(size[0]))
        shown = self.run_kpbook("books", place, "-O", "csv").stdout
        self.assertIn(f"{name},测试商行,2026,1,2,2,", shown)
        self.assertIn(name, self.run_kpbook("books", place).stdout)

    def test_what_lists_no_books(self):
        for url in ("shop.kpbook", "memory:", "postgresql://nobody:secret@host/db"):
            done = self.run_kpbook("books", url, code=1)
            self.assertNotIn("secret", done.stderr)


if __name__ == "__main__":
    unittest.main()
