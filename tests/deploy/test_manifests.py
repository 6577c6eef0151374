"""The deployment manifests against the orchestrator's pinned resource definitions, and broken
copies of them, which the check must refuse."""
import copy
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

import yaml

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTRACTS = pathlib.Path(os.environ.get("TB_AGONES_CONTRACTS", ROOT.parent / "shared" / "agones"))
CRDS = CONTRACTS / "crds.yaml"
CHECK = ROOT / "tools" / "manifest-check" / "manifest_check.py"
MANIFESTS = sorted((ROOT / "deploy" / "kubernetes").glob("*.yaml"))

sys.path.insert(0, str(CHECK.parent))
import manifest_check  # noqa: E402


def run_check(*paths):
    return subprocess.run([sys.executable, str(CHECK), "--crds", str(CRDS), *map(str, paths)],
                          capture_output=True, text=True, timeout=60)


def load(name):
    with open(ROOT / "deploy" / "kubernetes" / name, encoding="utf-8") as f:
        return list(yaml.safe_load_all(f))


class ManifestsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not CRDS.is_file():
            raise FileNotFoundError(f"no resource definitions at {CRDS}: set TB_AGONES_CONTRACTS to the folder")
        cls.schemas = manifest_check.load_schemas(CRDS)

    def problems(self, doc):
        return manifest_check.check_document(doc, self.schemas)

    def test_every_manifest_of_the_repository_is_valid(self):
        self.assertTrue(MANIFESTS)
        result = run_check(*MANIFESTS)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_broken_copies_are_refused_with_the_field_named(self):
        fleet = load("fleet.yaml")[0]
        autoscaler = load("fleet-autoscaler.yaml")[0]
        matchmaker = load("matchmaker.yaml")[0]
        pod = ["spec", "template", "spec", "template", "spec", "containers", 0]
        matchmaker_pod = ["spec", "template", "spec", "containers", 0]

        def edit(doc, path, value=None, drop=False):
            broken = copy.deepcopy(doc)
            node = broken
            for key in path[:-1]:
                node = node[key]
            if drop:
                del node[path[-1]]
            else:
                node[path[-1]] = value
            return broken

        cases = [
            ("replicas of the wrong type", edit(fleet, ["spec", "replicas"], "two"), "spec/replicas"),
            ("a misspelt field", edit(fleet, ["spec", "template", "spec", "helth"], {"disabled": False}),
             "helth"),
            ("an unknown field in the container", edit(fleet, pod + ["cpuLimit"], "1"), "cpuLimit"),
            ("a port policy outside its enum",
             edit(fleet, ["spec", "template", "spec", "ports", 0, "portPolicy"], "Random"), "portPolicy"),
            ("a list capacity above its maximum",
             edit(fleet, ["spec", "template", "spec", "lists", "players", "capacity"], 5000), "capacity"),
            ("the required template missing", edit(fleet, ["spec", "template"], drop=True), "template"),
            ("a policy type outside its enum", edit(autoscaler, ["spec", "policy", "type"], "Grow"), "type"),
            ("a fleet name that is no DNS label", edit(autoscaler, ["spec", "fleetName"], "Rooms_1"),
             "fleetName"),
            ("no name", edit(fleet, ["metadata", "name"], drop=True), "name"),
            ("a misspelt probe field in the matchmaker",
             edit(matchmaker, matchmaker_pod + ["readinessProbe", "httpGet", "paht"], "/healthz"), "paht"),
            ("container ports of the wrong type in the matchmaker",
             edit(matchmaker, matchmaker_pod + ["ports", 0, "containerPort"], "8000"), "containerPort"),
            ("a deployment without its selector", edit(matchmaker, ["spec", "selector"], drop=True), "selector"),
        ]
        for what, doc, field in cases:
            with self.subTest(what):
                problems = self.problems(doc)
                self.assertTrue(problems, f"{what} passed the check")
                self.assertTrue(any(field in p for p in problems), problems)

    def test_a_broken_file_fails_the_command(self):
        fleet = load("fleet.yaml")[0]
        fleet["spec"]["template"]["spec"]["ports"][0]["containerPort"] = "7000"
        with tempfile.TemporaryDirectory() as folder:
            broken = pathlib.Path(folder) / "fleet.yaml"
            broken.write_text(yaml.safe_dump(fleet), encoding="utf-8")
            result = run_check(broken)
        self.assertEqual(result.returncode, 1)
        self.assertIn("containerPort", result.stdout)

    def test_nullable_and_int_or_string_follow_kubernetes(self):
        autoscaler = load("fleet-autoscaler.yaml")[0]
        as_text = copy.deepcopy(autoscaler)
        as_text["spec"]["policy"]["buffer"]["bufferSize"] = "20%"
        self.assertEqual(self.problems(as_text), [])
        as_list = copy.deepcopy(autoscaler)
        as_list["spec"]["policy"]["buffer"]["bufferSize"] = [4]
        self.assertTrue(self.problems(as_list))


if __name__ == "__main__":
    unittest.main()
