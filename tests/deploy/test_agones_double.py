"""The orchestrator's test double serves its contracts exactly: every operation of the swagger
files, and nothing else."""
import json
import os
import pathlib
import subprocess
import sys
import unittest
import urllib.error
import urllib.request

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTRACTS = pathlib.Path(os.environ.get("TB_AGONES_CONTRACTS", ROOT.parent / "shared" / "agones"))
DOUBLE = ROOT / "tools" / "agones-double" / "agones_double.py"


class Double:
    def __init__(self, mode, *extra):
        self.process = subprocess.Popen(
            [sys.executable, str(DOUBLE), "--contracts", str(CONTRACTS), "--mode", mode, "--lifetime", "60", *extra],
            stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline().split()[-1])
        self.control = int(self.process.stdout.readline().split()[-1])

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()

    def call(self, method, path, body=None, port=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(f"http://127.0.0.1:{port or self.port}{path}", data=data, method=method)
        try:
            with urllib.request.urlopen(request, timeout=10) as reply:
                return reply.status, json.loads(reply.read() or b"null")
        except urllib.error.HTTPError as e:
            return e.code, json.loads(e.read() or b"null")


def operations(*files):
    for name in files:
        with open(CONTRACTS / name, encoding="utf-8") as f:
            for path, ops in json.load(f)["paths"].items():
                for method, op in ops.items():
                    yield method.upper(), path, op


class SdkDoubleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (CONTRACTS / "sdk.swagger.json").is_file():
            raise FileNotFoundError(f"no contracts at {CONTRACTS}: set TB_AGONES_CONTRACTS to the folder")
        cls.double = Double("sdk", "--list", "players=3", "--watch-seconds", "0.5")

    @classmethod
    def tearDownClass(cls):
        cls.double.close()

    def test_every_operation_of_the_contract_is_served(self):
        bodies = {"AddListValue": {"value": "x"}, "RemoveListValue": {"value": "x"}, "SetLabel": {"key": "k", "value": "v"},
                  "SetAnnotation": {"key": "k", "value": "v"}, "Reserve": {"seconds": "5"}, "UpdateList": {"capacity": "3"},
                  "UpdateCounter": {"count": "1"}}
        for method, template, op in operations("sdk.swagger.json", "beta.swagger.json"):
            path = template.replace("{name}", "players").replace("{list.name}", "players") \
                           .replace("{counterUpdateRequest.name}", "rooms")
            takes_body = any(p["in"] == "body" for p in op.get("parameters", []))
            body = bodies.get(op["operationId"], {}) if takes_body else None
            with self.subTest(op["operationId"]):
                status, _ = self.double.call(method, path, body)
                # Counters are not kept by this game server: the contract's NOT_FOUND.
                self.assertIn(status, (200,) if "counter" not in path else (404,), f"{method} {path}")

    def test_anything_outside_the_contract_is_refused(self):
        cases = [
            ("GET", "/ready", None, 405),
            ("POST", "/readiness", {}, 404),
            ("POST", "/v1beta1/lists/players:addValue", {"valu": "x"}, 400),
            ("POST", "/v1beta1/lists/players:addValue", {}, 400),
            ("POST", "/health", {"status": "ok"}, 400),
            ("PUT", "/metadata/label", {"key": 3, "value": "v"}, 400),
            ("POST", "/v1/ready", {}, 404),
        ]
        for method, path, body, expected in cases:
            with self.subTest(f"{method} {path} {body}"):
                self.assertEqual(self.double.call(method, path, body)[0], expected)


class AllocatorDoubleTest(unittest.TestCase):
    def test_allocation_requests_are_checked_and_answered_from_the_pool(self):
        double = Double("allocator")
        try:
            good = {"namespace": "default",
                    "gameServerSelectors": [{"matchLabels": {"agones.dev/fleet": "rooms"}}]}
            self.assertEqual(double.call("POST", "/gameserverallocation", good)[0], 429)
            double.call("POST", "/rooms", [{"name": "room-1", "address": "127.0.0.1", "port": 7001}],
                        port=double.control)
            status, reply = double.call("POST", "/gameserverallocation", good)
            self.assertEqual(status, 200)
            self.assertEqual((reply["gameServerName"], reply["ports"][0]["port"]), ("room-1", 7001))
            self.assertEqual(double.call("POST", "/gameserverallocation", {"namespace": "default", "fleet": "rooms"})[0],
                             400)
            self.assertEqual(double.call("GET", "/gameserverallocation")[0], 405)
        finally:
            double.close()


if __name__ == "__main__":
    unittest.main()
