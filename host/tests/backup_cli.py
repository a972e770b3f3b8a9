#!/usr/bin/env python3
"""gavelry-server --data FILE --backup OUT and --data FILE --restore FROM, as a
user runs them: exit status, the one line each prints, and the files left.

usage: backup_cli.py PATH/TO/gavelry-server
"""
import fcntl
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

SERVER = None


def run(*args):
    done = subprocess.run([SERVER, *args], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def add_lots(path, prefix, count):
    with sqlite3.connect(path) as db:
        for i in range(count):
            db.execute("INSERT INTO lots (lot_number, platform, title, item_count, starting_price, status,"
                       " created_at, updated_at) VALUES (?, 'OTHER', 'x', 1, 100, 'DRAFT', 0, 0)",
                       ("%s-%d" % (prefix, i),))
    db.close()


def lot_numbers(path):
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return sorted(row[0] for row in db.execute("SELECT lot_number FROM lots"))
    finally:
        db.close()


def read(path):
    with open(path, "rb") as f:
        return f.read()


class BackupCli(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "gavelry.db")
        status, _, err = run("--data", self.data, "--migrate-only")
        self.assertEqual(status, 0, err)
        add_lots(self.data, "first", 3)

    def tearDown(self):
        self.tmp.cleanup()

    def assert_one_line(self, text):
        self.assertTrue(text.endswith("\n"), repr(text))
        self.assertNotIn("\n", text[:-1], repr(text))

    def test_backup_writes_exactly_out_and_prints_its_path(self):
        out = os.path.join(self.tmp.name, "friday.db")
        status, printed, err = run("--data", self.data, "--backup", out)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(printed, out + "\n")
        self.assertEqual(lot_numbers(out), ["first-0", "first-1", "first-2"])
        self.assertEqual(os.stat(out).st_mode & 0o777, 0o600)
        self.assertEqual(sorted(os.listdir(self.tmp.name)), ["friday.db", "gavelry.db", "gavelry.db.lock"])

        before = read(out)
        status, printed, err = run("--data", self.data, "--backup", out)
        self.assertEqual((status, printed), (1, ""))
        self.assert_one_line(err)
        self.assertIn("exists already", err)
        self.assertEqual(read(out), before)

    def test_restore_replaces_the_store_and_names_the_before_restore_backup(self):
        out = os.path.join(self.tmp.name, "friday.db")
        self.assertEqual(run("--data", self.data, "--backup", out)[0], 0)
        add_lots(self.data, "later", 2)

        status, printed, err = run("--data", self.data, "--restore", out)
        self.assertEqual((status, err), (0, ""))
        self.assert_one_line(printed)
        backups = os.listdir(os.path.join(self.tmp.name, "backups"))
        kept = [name for name in backups if name.endswith("-before-restore.db")]
        self.assertEqual(len(kept), 1, backups)
        self.assertIn(kept[0], printed)
        self.assertEqual(lot_numbers(self.data), ["first-0", "first-1", "first-2"])
        self.assertEqual(len(lot_numbers(os.path.join(self.tmp.name, "backups", kept[0]))), 5)

    def test_refused_restores_exit_1_with_one_line_and_leave_the_store(self):
        notes = os.path.join(self.tmp.name, "notes.txt")
        with open(notes, "w") as f:
            f.write("not a store\n" * 100)
        json_db = os.path.join(self.tmp.name, "x.db")
        with open(json_db, "w") as f:
            f.write('{"lots": []}')
        out = os.path.join(self.tmp.name, "friday.db")
        self.assertEqual(run("--data", self.data, "--backup", out)[0], 0)
        before = read(self.data)

        for source, says in ((notes, "not an SQLite database"), (json_db, "not an SQLite database"),
                             (os.path.join(self.tmp.name, "missing.db"), "no file")):
            status, printed, err = run("--data", self.data, "--restore", source)
            self.assertEqual((status, printed), (1, ""), source)
            self.assert_one_line(err)
            self.assertIn(says, err)

        # Another program that has the store open holds its lock shared.
        with open(self.data + ".lock", "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_SH)
            status, printed, err = run("--data", self.data, "--restore", out)
        self.assertEqual((status, printed), (1, ""))
        self.assert_one_line(err)
        self.assertIn("another program has the store open", err)

        self.assertEqual(read(self.data), before)
        self.assertFalse(os.path.exists(os.path.join(self.tmp.name, "backups")))

    def test_a_serving_server_keeps_the_store_from_a_restore_and_makes_todays_backup(self):
        out = os.path.join(self.tmp.name, "friday.db")
        self.assertEqual(run("--data", self.data, "--backup", out)[0], 0)
        server = subprocess.Popen([SERVER, "--port", "0", "--data", self.data], stdout=subprocess.PIPE, text=True)
        try:
            self.assertTrue(server.stdout.readline().startswith("http://127.0.0.1:"))
            status, printed, err = run("--data", self.data, "--restore", out)
            self.assertEqual((status, printed), (1, ""))
            self.assertIn("another program has the store open", err)
            folder = os.path.join(self.tmp.name, "backups")
            deadline = time.monotonic() + 20
            while time.monotonic() < deadline and not (os.path.isdir(folder) and any(
                    name.startswith("gavelry-") and name.endswith(".db") for name in os.listdir(folder))):
                time.sleep(0.02)
            made = [name for name in os.listdir(folder) if not name.startswith(".")]
            self.assertEqual(len(made), 1, made)
            self.assertRegex(made[0], r"^gavelry-\d{8}-\d{6}\.db$")
        finally:
            server.terminate()
            server.wait(timeout=20)
            server.stdout.close()
        status, _, err = run("--data", self.data, "--restore", out)
        self.assertEqual(status, 0, err)

    def test_a_postgresql_store_is_sent_to_its_own_tools(self):
        for option, tool in (("--backup", "pg_dump"), ("--restore", "pg_restore")):
            for data in ("postgresql://db.lan/gavelry", "dbname=gavelry"):
                status, printed, err = run("--data", data, option, os.path.join(self.tmp.name, "x.db"))
                self.assertEqual((status, printed), (1, ""))
                self.assert_one_line(err)
                self.assertIn(tool, err)


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main(verbosity=2)
