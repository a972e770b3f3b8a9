"""Whether a peer server answers what gavelry-server answers, before the two
are timed against each other: a peer that left out a member or a lot would
be measured doing less work.
"""
import http.client
import json
import re
import urllib.parse

# What two creates of the same body may differ in: whose row it is and when.
CREATED_OWN = ("id", "lotId", "createdAt", "updatedAt")
LOT_NUMBER = re.compile(r"AL-(\d{8})-(\d{4,})")


def fetch(url, method="GET", body=None):
    """(status, headers, raw body) of one request."""
    address = urllib.parse.urlsplit(url)
    connection = http.client.HTTPConnection(address.hostname, address.port, timeout=30)
    try:
        headers = {"Content-Type": "application/json"} if body is not None else {}
        target = address.path + ("?" + address.query if address.query else "")
        connection.request(method, target, body=body, headers=headers)
        response = connection.getresponse()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
    finally:
        connection.close()


def differences(ours, theirs, where="$"):
    """Each place where two parsed JSON values differ, members' order included."""
    if isinstance(ours, dict) and isinstance(theirs, dict):
        if list(ours) != list(theirs):
            return ["%s: members %s, peer %s" % (where, list(ours), list(theirs))]
        out = []
        for key in ours:
            out += differences(ours[key], theirs[key], "%s.%s" % (where, key))
        return out
    if isinstance(ours, list) and isinstance(theirs, list):
        if len(ours) != len(theirs):
            return ["%s: %d items, peer %d" % (where, len(ours), len(theirs))]
        out = []
        for i, (a, b) in enumerate(zip(ours, theirs)):
            out += differences(a, b, "%s[%d]" % (where, i))
        return out
    # 1 and 1.0 are one JSON number, but true is not 1.
    if type(ours) is not type(theirs) and not (isinstance(ours, (int, float)) and isinstance(theirs, (int, float))
                                                and not isinstance(ours, bool) and not isinstance(theirs, bool)):
        return ["%s: %r, peer %r" % (where, ours, theirs)]
    return [] if ours == theirs else ["%s: %r, peer %r" % (where, ours, theirs)]


def check_reads(ours, theirs, paths, peer_name):
    """Raises when a GET of any path parses differently from the two servers;
    returns the paths whose bodies are also the same bytes."""
    same_bytes = []
    for path in paths:
        status, _, body = fetch(ours + path)
        peer_status, _, peer_body = fetch(theirs + path)
        if status != 200 or peer_status != 200:
            raise RuntimeError("GET %s answered %d, %s %d" % (path, status, peer_name, peer_status))
        found = differences(json.loads(body), json.loads(peer_body))
        if found:
            raise RuntimeError("%s answers GET %s otherwise than gavelry-server:\n  %s"
                               % (peer_name, path, "\n  ".join(found[:20])))
        if body == peer_body:
            same_bytes.append(path)
    return same_bytes


def check_create(ours, theirs, body, peer_name):
    """One POST /api/lots to each, ours first: both 201 with a Location, the
    same lot but for its own id, number and times, and the peer's number the
    next of the same day's sequence."""
    lots = []
    for url in (ours, theirs):
        status, headers, answer = fetch(url + "/api/lots", "POST", body)
        if status != 201:
            raise RuntimeError("POST /api/lots to %s answered %d: %s" % (url, status, answer[:300]))
        lot = json.loads(answer)
        if headers.get("location") != "/api/lots/%s" % lot["id"]:
            raise RuntimeError("POST /api/lots to %s gave Location %r" % (url, headers.get("location")))
        lots.append(lot)
    mine, peer = ({k: v for k, v in lot.items() if k not in CREATED_OWN} for lot in lots)
    found = differences(mine, peer)
    numbers = [LOT_NUMBER.fullmatch(lot["lotId"]) for lot in lots]
    if not all(numbers):
        found.append("lotId: %r, peer %r" % (lots[0]["lotId"], lots[1]["lotId"]))
    elif numbers[0].group(1) == numbers[1].group(1) and int(numbers[1].group(2)) != int(numbers[0].group(2)) + 1:
        found.append("lotId: %s then peer %s, not the next number" % (lots[0]["lotId"], lots[1]["lotId"]))
    if list(lots[0]) != list(lots[1]):
        found.append("members %s, peer %s" % (list(lots[0]), list(lots[1])))
    if found:
        raise RuntimeError("%s creates a lot otherwise than gavelry-server:\n  %s" % (peer_name, "\n  ".join(found)))
