#!/usr/bin/env python3
"""A stand-in for the orchestrator's HTTP services, for tests on one machine.

It serves exactly the operations of the pinned REST contracts (the SDK sidecar's
sdk.swagger.json and beta.swagger.json, or the allocator's allocation.swagger.json): the routes
are read from the files, every request body is validated against the operation's schema with
unknown fields refused, every reply is validated against the response schema before it is sent,
and any other path, method or body is answered 404, 405 or 400. It keeps the state a room would
see (the game server's state, its lists) and logs every call.

A separate control port, bound to loopback and outside the contract, lets a test read the call
log, allocate the game server as the allocator would (POST /allocate, optionally with
{"players": [tokens]} to reserve seats in that list), give the allocator double rooms to hand out
(POST /rooms) and read the state:
  GET /calls   POST /allocate   POST /rooms   GET /state

usage: agones_double.py --contracts DIR --mode sdk|allocator [--port N] [--control-port N]
Prints `sdk port N` (or `allocator port N`) and `control port N` once listening.
"""
import argparse
import json
import re
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import jsonschema


def strict(schema):
    """A Swagger 2.0 schema as a Draft-4 one that refuses fields the contract does not name."""
    if isinstance(schema, list):
        return [strict(s) for s in schema]
    if not isinstance(schema, dict):
        return schema
    out = {}
    for key, value in schema.items():
        if key == "properties":
            out[key] = {name: strict(s) for name, s in value.items()}
        elif key in ("items", "additionalProperties"):
            out[key] = strict(value)
        elif key in ("title", "description", "default"):
            continue
        elif key == "format":
            # int64 travels as a JSON string in this gateway; formats are not checked.
            continue
        else:
            out[key] = value
    # The gateway's inline bodies list their own parameter's name as required although it is not
    # a field of the body; only required names that are fields count.
    if "required" in out and "properties" in out:
        out["required"] = [name for name in out["required"] if name in out["properties"]]
        if not out["required"]:
            del out["required"]
    # An object with named fields, or an empty message, has no others.
    if out.get("type") == "object" and "additionalProperties" not in out:
        out["additionalProperties"] = False
    if "$ref" in out:
        # A $ref with siblings is the $ref alone in Draft 4.
        return {"$ref": out["$ref"]}
    return out


class Contract:
    """The operations of one or more swagger files, matched by method and path."""

    def __init__(self, paths):
        self.routes = []
        self.definitions = {}
        for path in paths:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
            self.definitions.update({k: strict(v) for k, v in doc.get("definitions", {}).items()})
            for template, operations in doc["paths"].items():
                names = re.findall(r"\{([^}]+)\}", template)
                regex = re.escape(template)
                for name in names:
                    regex = regex.replace(re.escape("{" + name + "}"), "([^/:]+)")
                for method, operation in operations.items():
                    body = next((p for p in operation.get("parameters", []) if p["in"] == "body"), None)
                    reply = operation["responses"]["200"].get("schema")
                    self.routes.append({
                        "method": method.upper(), "regex": re.compile("^" + regex + "$"),
                        "params": names, "operation": operation["operationId"],
                        "body": strict(body["schema"]) if body and "schema" in body else None,
                        "body_required": bool(body and body.get("required")),
                        "reply": strict(reply) if reply else None, "template": template,
                    })

    def validator(self, schema):
        return jsonschema.Draft4Validator({**schema, "definitions": self.definitions})

    def match(self, method, path):
        """(route, path parameters) or (None, 404 or 405)."""
        known_path = False
        for route in self.routes:
            m = route["regex"].match(path)
            if not m:
                continue
            known_path = True
            if route["method"] == method:
                return route, dict(zip(route["params"], m.groups()))
        return None, 405 if known_path else 404

    def check_body(self, route, body):
        if route["body"] is None:
            return [] if body in (None, {}) else ["this operation takes no body"]
        if body is None:
            return ["a body is required"] if route["body_required"] else []
        return [e.message for e in self.validator(route["body"]).iter_errors(body)]

    def check_reply(self, route, reply):
        if route["reply"] is None:
            return []
        return [e.message for e in self.validator(route["reply"]).iter_errors(reply)]


class GameServerState:
    """What the sidecar knows of its game server."""

    def __init__(self, lists):
        self.lock = threading.Condition()
        self.state = "Scheduled"
        self.labels = {}
        self.annotations = {}
        self.lists = {name: {"capacity": capacity, "values": []} for name, capacity in lists.items()}
        self.calls = []
        self.version = 0
        self.last_health = None

    def changed(self):
        self.version += 1
        self.lock.notify_all()

    def game_server(self):
        return {
            "object_meta": {"name": "room-double", "namespace": "default",
                            "labels": dict(self.labels), "annotations": dict(self.annotations)},
            "status": {
                "state": self.state, "address": "127.0.0.1",
                "ports": [{"name": "game", "port": 7000}],
                "lists": {n: {"capacity": str(l["capacity"]), "values": list(l["values"])}
                          for n, l in self.lists.items()},
            },
        }

    def as_list(self, name):
        entry = self.lists[name]
        return {"name": name, "capacity": str(entry["capacity"]), "values": list(entry["values"])}


class SdkOperations:
    """The SDK's operations on the state; each returns (status, reply or error text)."""

    def __init__(self, state):
        self.s = state

    def Ready(self, _params, _body):
        self.s.state = "Ready"
        return 200, {}

    def Allocate(self, _params, _body):
        self.s.state = "Allocated"
        return 200, {}

    def Reserve(self, _params, _body):
        self.s.state = "Reserved"
        return 200, {}

    def Shutdown(self, _params, _body):
        self.s.state = "Shutdown"
        return 200, {}

    def Health(self, _params, _body):
        self.s.last_health = time.monotonic()
        return 200, {}

    def GetGameServer(self, _params, _body):
        return 200, self.s.game_server()

    def SetLabel(self, _params, body):
        self.s.labels["agones.dev/sdk-" + body.get("key", "")] = body.get("value", "")
        return 200, {}

    def SetAnnotation(self, _params, body):
        self.s.annotations["agones.dev/sdk-" + body.get("key", "")] = body.get("value", "")
        return 200, {}

    def GetList(self, params, _body):
        name = params["name"]
        if name not in self.s.lists:
            return 404, f"no list {name}"
        return 200, self.s.as_list(name)

    def AddListValue(self, params, body):
        name = params["name"]
        if name not in self.s.lists:
            return 404, f"no list {name}"
        entry = self.s.lists[name]
        if body["value"] in entry["values"]:
            return 409, f"{body['value']} is already in {name}"
        if len(entry["values"]) >= entry["capacity"]:
            return 400, f"{name} is at capacity"
        entry["values"].append(body["value"])
        return 200, self.s.as_list(name)

    def RemoveListValue(self, params, body):
        name = params["name"]
        if name not in self.s.lists:
            return 404, f"no list {name}"
        entry = self.s.lists[name]
        if body["value"] not in entry["values"]:
            return 404, f"{body['value']} is not in {name}"
        entry["values"].remove(body["value"])
        return 200, self.s.as_list(name)

    def UpdateList(self, params, body):
        name = params["list.name"]
        if name not in self.s.lists:
            return 404, f"no list {name}"
        if "capacity" in body:
            self.s.lists[name]["capacity"] = int(body["capacity"])
        return 200, self.s.as_list(name)

    def GetCounter(self, params, _body):
        return 404, f"no counter {params['name']}"

    def UpdateCounter(self, params, _body):
        return 404, f"no counter {params['counterUpdateRequest.name']}"


class AllocatorOperations:
    """The allocator's one operation: a room for the request, from a pool the test sets."""

    def __init__(self, state):
        self.s = state

    def Allocate(self, _params, body):
        self.s.last_request = body
        if not self.s.rooms:
            return 429, "no game server available"
        room = self.s.rooms.pop(0)
        return 200, {"gameServerName": room["name"], "address": room["address"],
                     "ports": [{"name": "game", "port": room["port"]}]}


def make_handler(contract, operations, state, mode):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_args):
            pass

        def reply(self, status, payload):
            self.entry["status"] = status
            data = json.dumps(payload).encode()
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def error(self, status, text):
            self.reply(status, {"code": status, "message": text})

        def handle_any(self):
            path = self.path.split("?", 1)[0]
            length = int(self.headers.get("Content-Length") or 0)
            raw = self.rfile.read(length) if length else b""
            route, found = contract.match(self.command, path)
            self.entry = {"method": self.command, "path": path,
                          "operation": route["operation"] if route else None,
                          "body": raw.decode(errors="replace"), "status": None}
            with state.lock:
                state.calls.append(self.entry)
            if route is None:
                return self.error(found, f"{self.command} {path} is not in the contract")
            try:
                body = json.loads(raw) if raw else None
            except ValueError:
                return self.error(400, "the body is not JSON")
            problems = contract.check_body(route, body)
            if problems:
                return self.error(400, "; ".join(problems))
            if route["operation"] == "WatchGameServer":
                return self.watch(route)
            with state.lock:
                status, result = getattr(operations, route["operation"])(found, body or {})
                if status == 200:
                    state.changed()
            if status != 200:
                return self.error(status, result)
            problems = contract.check_reply(route, result)
            if problems:
                return self.error(500, "the double's reply broke the contract: " + "; ".join(problems))
            self.reply(200, result)

        def watch(self, route):
            # A stream of {"result": GameServer} lines, one now and one after every change.
            self.entry["status"] = 200
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            seen = -1
            deadline = time.monotonic() + state.watch_seconds
            try:
                while time.monotonic() < deadline:
                    with state.lock:
                        if state.version == seen:
                            state.lock.wait(timeout=0.5)
                        if state.version == seen:
                            continue
                        seen = state.version
                        event = {"result": state.game_server()}
                    problems = contract.check_reply(route, event)
                    if problems:
                        raise RuntimeError("; ".join(problems))
                    data = (json.dumps(event) + "\n").encode()
                    self.wfile.write(f"{len(data):x}\r\n".encode() + data + b"\r\n")
                    self.wfile.flush()
                self.wfile.write(b"0\r\n\r\n")
            except (BrokenPipeError, ConnectionResetError):
                pass

        do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any

    return Handler


def make_control(state):
    class Control(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_args):
            pass

        def reply(self, payload):
            data = json.dumps(payload).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_GET(self):
            with state.lock:
                if self.path == "/calls":
                    return self.reply(state.calls)
                if self.path == "/state":
                    return self.reply({"state": getattr(state, "state", None),
                                       "lists": getattr(state, "lists", {}),
                                       "last_request": getattr(state, "last_request", None)})
            self.send_error(404)

        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            raw = self.rfile.read(length) if length else b""
            with state.lock:
                if self.path == "/allocate":
                    # As an allocation does: the state, and the seats it reserves in the lists.
                    state.state = "Allocated"
                    for name, values in (json.loads(raw) if raw else {}).items():
                        state.lists[name]["values"].extend(values)
                    state.changed()
                    return self.reply({"state": state.state})
                if self.path == "/rooms":
                    state.rooms.extend(json.loads(raw))
                    return self.reply({"rooms": len(state.rooms)})
            self.send_error(404)

    return Control


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--contracts", required=True)
    parser.add_argument("--mode", choices=["sdk", "allocator"], required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--control-port", type=int, default=0)
    parser.add_argument("--list", action="append", default=[], metavar="NAME=CAPACITY",
                        help="a list the game server has (sdk mode)")
    parser.add_argument("--watch-seconds", type=float, default=60.0)
    parser.add_argument("--lifetime", type=float, default=300.0, help="exit after this many seconds")
    args = parser.parse_args(argv)
    if args.mode == "sdk":
        files = [f"{args.contracts}/sdk.swagger.json", f"{args.contracts}/beta.swagger.json"]
        lists = dict((n, int(c)) for n, c in (item.split("=", 1) for item in args.list))
        state = GameServerState(lists)
        operations = SdkOperations(state)
    else:
        files = [f"{args.contracts}/allocation.swagger.json"]
        state = GameServerState({})
        state.rooms = []
        operations = AllocatorOperations(state)
    state.watch_seconds = args.watch_seconds
    contract = Contract(files)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(contract, operations, state, args.mode))
    control = ThreadingHTTPServer(("127.0.0.1", args.control_port), make_control(state))
    server.daemon_threads = control.daemon_threads = True
    for s in (server, control):
        threading.Thread(target=s.serve_forever, daemon=True).start()
    print(f"{args.mode} port {server.server_address[1]}", flush=True)
    print(f"control port {control.server_address[1]}", flush=True)
    time.sleep(args.lifetime)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
