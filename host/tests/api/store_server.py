"""gavelry-server --data on a store file, started for a test, and a small JSON
client for it. Shared by the store-mode suites."""
import http.client
import json
import os
import subprocess


def take_server_args(argv):
    """(the gavelry-server binary, a PostgreSQL store or None) taken off a test
    script's command line, `PATH/TO/gavelry-server [--store URI]`, leaving
    the rest for unittest."""
    server = argv.pop(1)
    store = None
    if len(argv) > 2 and argv[1] == "--store":
        store = argv.pop(2)
        argv.pop(1)
    return server, store


class StoreServer:
    def __init__(self, binary, data, env=None, extra_args=()):
        self.binary = binary
        self.data = data
        self.env = dict(os.environ, **(env or {}))
        self.extra_args = list(extra_args)
        self.start()

    def start(self):
        self.process = subprocess.Popen([self.binary, "--data", self.data, "--port", "0", *self.extra_args],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=self.env, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("http://127.0.0.1:"):
            self.process.kill()
            raise RuntimeError("gavelry-server did not start: %r %s" % (line, self.process.stderr.read()))
        self.port = int(line.rsplit(":", 1)[1].rstrip("/"))

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        self._reap()

    def kill(self):
        self.process.kill()
        self._reap()

    def _reap(self):
        self.process.wait(timeout=10)
        self.process.stdout.close()
        self.process.stderr.close()

    def call(self, method, path, body=None, headers=None, timeout=30):
        """(status, lower-cased headers, parsed JSON body or None). A dict or
        list body is sent as JSON; bytes as they are."""
        headers = dict(headers or {})
        if isinstance(body, (dict, list)):
            body = json.dumps(body).encode()
            headers.setdefault("Content-Type", "application/json")
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            conn.putrequest(method, path, skip_host="Host" in headers, skip_accept_encoding=True)
            for name, value in headers.items():
                conn.putheader(name, value)
            if body is not None:
                conn.putheader("Content-Length", str(len(body)))
            conn.endheaders()
            if body is not None:
                try:
                    conn.send(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # refused before the body was read; the answer is still there
            answer = conn.getresponse()
            raw = answer.read()
            parsed = json.loads(raw) if raw else None
            return answer.status, {k.lower(): v for k, v in answer.getheaders()}, parsed
        finally:
            conn.close()

    def raw(self, method, path, body=None, headers=None, timeout=60):
        """(status, lower-cased headers, body bytes): for answers that are not JSON."""
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            conn.request(method, path, body=body, headers=headers or {})
            answer = conn.getresponse()
            return answer.status, {k.lower(): v for k, v in answer.getheaders()}, answer.read()
        finally:
            conn.close()
