#!/usr/bin/env python3
"""Hostile input for gavelry-server: oversized URLs and headers, malformed
requests, connections that never finish, and many connections at once. After
each round the server must still be running and answer a normal request.

usage: server_stress.py PATH/TO/gavelry-server
"""
import socket
import subprocess
import sys
import threading
import time

ROUNDS_OF_CONNECTIONS = 3
IDLE_CONNECTIONS = 560  # beyond the server's limit of 512 open connections
REQUESTING_CONNECTIONS = 200


def exchange(port, raw, timeout=10.0):
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall(raw)
        chunks = []
        try:
            while chunk := s.recv(65536):
                chunks.append(chunk)
        except (ConnectionResetError, socket.timeout):
            pass
        return b"".join(chunks)


def normal_request_works(port, timeout=10.0):
    answer = exchange(port, b"GET /lots HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", timeout)
    return answer.startswith(b"HTTP/1.1 200") and b"Content-Security-Policy:" in answer


def recovers(server, port, deadline_seconds=15.0):
    """Seconds until a normal request is answered again, or None."""
    start = time.monotonic()
    while time.monotonic() - start < deadline_seconds and server.poll() is None:
        try:
            if normal_request_works(port):
                return time.monotonic() - start
        except OSError:
            pass
        time.sleep(0.2)
    return None


def main(binary):
    server = subprocess.Popen([binary, "--port", "0"], stdout=subprocess.PIPE, text=True)
    failures = []
    try:
        url = server.stdout.readline().strip()
        port = int(url.rsplit(":", 1)[1].rstrip("/"))
        hostile = {
            "1 MB URL": b"GET /" + b"a" * 1_000_000 + b" HTTP/1.1\r\nHost: x\r\n\r\n",
            "1 MB header": b"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + b"b" * 1_000_000 + b"\r\n\r\n",
            "10,000 headers": b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * 10_000 + b"\r\n",
            "TLS hello": bytes.fromhex("160301002001000000") + b"\x00" * 40,
            "binary junk": bytes(range(256)) * 64,
            "no version": b"GET /\r\n\r\n",
            "bad version": b"GET / HTTP/9.9\r\nHost: x\r\n\r\n",
            "negative length": b"POST /api/lots HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\nabc",
            "huge length, short body": b"POST /api/lots HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999999\r\n\r\nabc",
            "bad chunking": b"POST /api/lots HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n",
            "NUL in path": b"GET /a\x00b HTTP/1.1\r\nHost: x\r\n\r\n",
            "17 MB body": b"POST /api/lots HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 17825792\r\n\r\n"
            + b"x" * 17825792,
        }
        for name, raw in hostile.items():
            try:
                answer = exchange(port, raw, timeout=5.0)
                first = answer.split(b"\r\n", 1)[0].decode("latin-1") or "(closed)"
            except OSError as error:
                first = f"({error.__class__.__name__})"
            alive = server.poll() is None and normal_request_works(port)
            print(f"{name:26} -> {first[:40]:40} then normal request {'ok' if alive else 'FAILED'}")
            if not alive:
                failures.append(name)

        # Many connections at once: more silent ones than the server accepts,
        # while others send full requests; some of those may be turned away.
        for round_number in range(ROUNDS_OF_CONNECTIONS):
            sockets, answered = [], []
            lock = threading.Lock()

            def client():
                try:
                    ok = normal_request_works(port, timeout=3.0)
                except OSError:
                    ok = False
                with lock:
                    answered.append(ok)

            for _ in range(IDLE_CONNECTIONS):
                try:
                    sockets.append(socket.create_connection(("127.0.0.1", port), timeout=5))
                except OSError:
                    break
            threads = [threading.Thread(target=client) for _ in range(REQUESTING_CONNECTIONS)]
            for t in threads:
                t.start()
            for t in threads:
                t.join(30)
            for s in sockets:
                s.close()
            # Requests queued behind the held connections are served once those
            # close, so the next normal request may wait for that queue.
            took = recovers(server, port)
            print(f"{IDLE_CONNECTIONS} idle + {REQUESTING_CONNECTIONS} requesting connections, round {round_number + 1}: "
                  f"{sum(answered)}/{len(answered)} requests answered while held; then normal request "
                  + ("FAILED" if took is None else f"ok after {took:.1f} s"))
            if took is None:
                failures.append(f"connections round {round_number + 1}")
    finally:
        server.terminate()
        server.wait(10)
    if failures:
        print("server failed after: " + ", ".join(failures))
        return 1
    print("server stayed up through every round")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
