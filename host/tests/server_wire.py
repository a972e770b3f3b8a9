"""gavelry-server's answers as curl sees them: stored Brotli for clients that
accept it, the decoded bytes for the rest, ETags and 304s, year-long caching
for content-hashed files only, and documents never cached, in both modes.

Usage: server_wire.py <gavelry-server>
"""
import os
import re
import subprocess
import sys
import tempfile


def curl(url, *headers):
    """(status, headers as a lower-cased dict, body bytes)."""
    command = ["curl", "-s", "-D", "-", "--raw"]
    for header in headers:
        command += ["-H", header]
    out = subprocess.run(command + [url], check=True, capture_output=True).stdout
    head, _, body = out.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    fields = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        fields[name.strip().lower()] = value.strip()
    return status, fields, body


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run(binary, extra_args):
    server = subprocess.Popen([binary, "--port", "0", *extra_args], stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().strip().rstrip("/")
        status, document_headers, document = curl(url + "/", "Accept-Encoding: br")
        check(status == 200 and document_headers.get("cache-control") == "no-store", document_headers)
        check("content-encoding" not in document_headers, "documents go out as they are, with fresh nonces")
        script = re.search(rb'src="(/assets/[^"]+\.js)"', document).group(1).decode()

        _, plain_headers, plain = curl(url + script)
        _, br_headers, compressed = curl(url + script, "Accept-Encoding: gzip, br")
        check(br_headers.get("content-encoding") == "br", br_headers)
        check(len(compressed) < len(plain) / 2, (len(compressed), len(plain)))
        check(int(br_headers["content-length"]) == len(compressed), br_headers)
        decoded = subprocess.run(["brotli", "-d", "-c"], input=compressed, capture_output=True, check=True).stdout
        check(decoded == plain, "the Brotli bytes decode to the plain ones")
        for headers in (plain_headers, br_headers):
            check(headers.get("cache-control") == "public, max-age=31536000, immutable", headers)
            check(headers.get("vary") == "Accept-Encoding", headers)
        check(plain_headers["etag"] != br_headers["etag"], "one tag per representation")

        status, held_headers, body = curl(url + script, "Accept-Encoding: br",
                                          "If-None-Match: " + br_headers["etag"])
        check(status == 304 and body == b"", (status, len(body)))
        check(held_headers.get("etag") == br_headers["etag"], held_headers)
        status, _, _ = curl(url + script, "If-None-Match: " + br_headers["etag"])
        check(status == 200, "the plain representation has another tag")
        status, _, body = curl(url + "/lots", "Accept-Encoding: br", "If-None-Match: *")
        check(status == 200 and b"<!doctype" in body.lower(), "a document is never answered 304")
    finally:
        server.terminate()
        server.wait(10)


def main(binary):
    run(binary, [])
    with tempfile.TemporaryDirectory() as directory:
        run(binary, ["--data", os.path.join(directory, "store.db")])
    print("gavelry-server's wire: brotli, tags, 304s and caching hold in both modes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
