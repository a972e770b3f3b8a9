#!/usr/bin/env python3
"""The exports' ZIP files as another reader sees them: entries chosen here are
written by stored_zip (through gavelry_zip_archive_tool) and read back with
Python's zipfile, which decodes a name as UTF-8 only when its flag is set and
checks each CRC as it reads. Refused names leave no file behind.

usage: zip_archive_check.py PATH/TO/gavelry_zip_archive_tool
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
import zlib

TOOL = None
ZONE = "America/New_York"


def local_dos_time(ms):
    """The local time zipfile reads back for `ms`: DOS time has two-second steps."""
    t = time.localtime(ms // 1000)
    return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec - t.tm_sec % 2)


class StoredZip(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, entries, modified_ms=0):
        """Runs the tool on [(name, bytes)]; its result and the archive's path."""
        args = [TOOL, os.path.join(self.dir.name, "out.zip"), str(modified_ms)]
        for i, (name, data) in enumerate(entries):
            path = os.path.join(self.dir.name, "entry-%d" % i)
            with open(path, "wb") as f:
                f.write(data)
            args += [name, path]
        env = dict(os.environ, TZ=ZONE)
        return subprocess.run(args, capture_output=True, text=True, env=env), args[1]

    def test_entries_read_back_stored_with_names_bytes_crc_and_time(self):
        entries = [
            ("whatnot-listings.csv", "Title,Category\r\n\"Vase, blue\",Home > Décor\r\n".encode()),
            ("photos/AL-20261215-0007-1.jpg", b"\xff\xd8\xff\xe0" + os.urandom(50_000)),
            ("photos/Crème-é-1.jpg", os.urandom(2_000)),
            ("photos/empty-1.jpg", b""),
            ("photos/big-1.jpg", os.urandom(5 << 20)),
        ]
        modified = 1_797_521_425_000  # 2026-12-17T15:30:25Z
        result, path = self.write(entries, modified)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(path) as archive:
            self.assertIsNone(archive.testzip())
            infos = archive.infolist()
            self.assertEqual([i.filename for i in infos], [name for name, _ in entries])
            for info, (name, data) in zip(infos, entries):
                with self.subTest(name=name):
                    self.assertEqual(archive.read(info), data)
                    self.assertEqual(info.CRC, zlib.crc32(data))
                    self.assertEqual(info.compress_type, zipfile.ZIP_STORED)
                    self.assertEqual((info.compress_size, info.file_size), (len(data), len(data)))
                    self.assertEqual(info.date_time, local_dos_time(modified))
                    self.assertEqual(info.extra, b"", "an extra field (ZIP64?) was written")
                    self.assertEqual(bool(info.flag_bits & 0x800), not name.isascii())
                    self.assertEqual(info.flag_bits & 0x8, 0, "a data descriptor was written")

    def test_refused_names_leave_no_file(self):
        for name in ["../evil.jpg", "photos/../../evil.jpg", "/etc/passwd", "photos\\evil.jpg", "C:evil.jpg"]:
            with self.subTest(name=name):
                result, path = self.write([("ok.csv", b"a"), (name, b"b")])
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(name, result.stderr)
                self.assertFalse(os.path.exists(path))
        result, path = self.write([("a.csv", b"a"), ("a.csv", b"b")])
        self.assertEqual(result.returncode, 2)
        self.assertIn("named twice", result.stderr)

    def test_an_entry_past_4_gib_is_found_through_zip64_records(self):
        # Three entries of 1.5 GiB of zeros (holes in the file, so no disk is
        # filled) put the last entry's header and the directory past 4 GiB.
        big = 3 << 29
        tail = os.urandom(1_000)
        tail_path = os.path.join(self.dir.name, "tail")
        with open(tail_path, "wb") as f:
            f.write(tail)
        path = os.path.join(self.dir.name, "big.zip")
        args = [TOOL, path, "0", "listing.csv", tail_path]
        for i in range(3):
            args += ["zeros/%d.bin" % i, ":zeros:%d" % big]
        args += ["photos/after-1.jpg", tail_path]
        result = subprocess.run(args, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertGreater(os.path.getsize(path), 4 << 30)
        zeros_crc = 0
        block = bytes(1 << 24)
        for _ in range(big // len(block)):
            zeros_crc = zlib.crc32(block, zeros_crc)
        with zipfile.ZipFile(path) as archive:
            infos = archive.infolist()
            self.assertEqual([i.filename for i in infos],
                             ["listing.csv", "zeros/0.bin", "zeros/1.bin", "zeros/2.bin", "photos/after-1.jpg"])
            self.assertEqual([i.file_size for i in infos], [1_000, big, big, big, 1_000])
            self.assertEqual([i.CRC for i in infos[1:4]], [zeros_crc] * 3)
            last = infos[-1]
            self.assertGreater(last.header_offset, 4 << 30)
            self.assertEqual(archive.read(last), tail)  # found by its ZIP64 offset, its CRC checked
            self.assertEqual(archive.read(infos[0]), tail)

    def test_no_entries_make_an_empty_archive(self):
        result, path = self.write([])
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(path) as archive:
            self.assertEqual(archive.infolist(), [])


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv.pop(1))
    os.environ["TZ"] = ZONE
    time.tzset()
    unittest.main()
