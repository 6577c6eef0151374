#!/usr/bin/env python3
"""Checks Kubernetes manifests offline against the custom resource definitions they use.

Each document of a kind defined in the CRD file is validated against that kind's
openAPIV3Schema, read as Kubernetes reads it: OpenAPI 3.0 semantics (Draft-4 JSON Schema with
boolean exclusiveMinimum, `nullable`, `x-kubernetes-int-or-string`), and unknown fields are
errors rather than silently pruned, so a misspelt field fails here instead of vanishing on the
cluster. A Deployment's pod template is validated against the pod template schema that the
game server definition embeds (the same Kubernetes type); other documents of the built-in kinds
get a structural check only (apiVersion, kind, metadata.name, a spec): their schemas are not in
the CRD file.

usage: manifest_check.py --crds CRDS.yaml MANIFEST.yaml [...]
exit status: 0 all valid, 1 a document is invalid, 2 bad arguments or unreadable files
"""
import argparse
import sys

import jsonschema
import yaml

BUILT_IN_KINDS = {
    ("v1", "Service"),
    ("v1", "ConfigMap"),
    ("v1", "Secret"),
    ("v1", "ServiceAccount"),
}

# What every object carries besides the schema's own spec and status.
OBJECT_META = {
    "type": "object",
    "required": ["name"],
    "properties": {
        "name": {"type": "string", "minLength": 1},
        "namespace": {"type": "string"},
        "labels": {"type": "object", "additionalProperties": {"type": "string"}},
        "annotations": {"type": "object", "additionalProperties": {"type": "string"}},
    },
    "additionalProperties": False,
}


def strict(schema):
    """The OpenAPI schema as a Draft-4 JSON Schema that rejects unknown fields."""
    if isinstance(schema, list):
        return [strict(s) for s in schema]
    if not isinstance(schema, dict):
        return schema
    out = {}
    for key, value in schema.items():
        if key in ("properties", "patternProperties", "definitions"):
            out[key] = {name: strict(s) for name, s in value.items()}
        elif key in ("items", "additionalProperties", "not", "anyOf", "allOf", "oneOf"):
            out[key] = strict(value)
        elif key.startswith("x-kubernetes-") or key in ("nullable", "title", "description", "default"):
            continue
        else:
            out[key] = value
    if schema.get("x-kubernetes-int-or-string") and "anyOf" not in out:
        out["anyOf"] = [{"type": "integer"}, {"type": "string"}]
    preserve = schema.get("x-kubernetes-preserve-unknown-fields")
    if "properties" in schema and "additionalProperties" not in schema and not preserve:
        out["additionalProperties"] = False
    if schema.get("nullable") and "type" in out:
        kinds = out["type"] if isinstance(out["type"], list) else [out["type"]]
        out["type"] = kinds + ["null"]
    return out


def deployment_schema(pod_template):
    """A Deployment whose pod template is the Kubernetes PodTemplateSpec the CRDs embed."""
    return {
        "type": "object",
        "required": ["apiVersion", "kind", "metadata", "spec"],
        "additionalProperties": False,
        "properties": {
            "apiVersion": {"enum": ["apps/v1"]},
            "kind": {"enum": ["Deployment"]},
            "metadata": OBJECT_META,
            "spec": {
                "type": "object",
                "required": ["selector", "template"],
                "additionalProperties": False,
                "properties": {
                    "replicas": {"type": "integer", "minimum": 0},
                    "selector": {
                        "type": "object",
                        "additionalProperties": False,
                        "properties": {"matchLabels": {"type": "object", "additionalProperties": {"type": "string"}}},
                    },
                    "strategy": {"type": "object"},
                    "revisionHistoryLimit": {"type": "integer", "minimum": 0},
                    "template": pod_template,
                },
            },
        },
    }


def load_schemas(crd_path):
    schemas = {}
    with open(crd_path, encoding="utf-8") as f:
        for doc in yaml.safe_load_all(f):
            if not doc or doc.get("kind") != "CustomResourceDefinition":
                continue
            group = doc["spec"]["group"]
            kind = doc["spec"]["names"]["kind"]
            for version in doc["spec"]["versions"]:
                body = strict(version["schema"]["openAPIV3Schema"])
                body.setdefault("properties", {})
                body["properties"]["apiVersion"] = {"enum": [f"{group}/{version['name']}"]}
                body["properties"]["kind"] = {"enum": [kind]}
                body["properties"]["metadata"] = OBJECT_META
                body["required"] = sorted(set(body.get("required", [])) | {"apiVersion", "kind", "metadata"})
                body["additionalProperties"] = False
                schemas[(f"{group}/{version['name']}", kind)] = body
    fleet = schemas.get(("agones.dev/v1", "Fleet"))
    if fleet:
        pod_template = fleet["properties"]["spec"]["properties"]["template"]["properties"]["spec"]["properties"]["template"]
        schemas[("apps/v1", "Deployment")] = deployment_schema(pod_template)
    return schemas


def where(error):
    return "/".join(str(p) for p in error.absolute_path) or "(top)"


def check_document(doc, schemas):
    """The list of problems with one document; empty when it is valid."""
    if not isinstance(doc, dict):
        return ["(top): a manifest is a mapping"]
    key = (doc.get("apiVersion"), doc.get("kind"))
    if key in schemas:
        validator = jsonschema.Draft4Validator(schemas[key])
        return [f"{where(e)}: {e.message}" for e in sorted(validator.iter_errors(doc), key=str)]
    if key in BUILT_IN_KINDS:
        problems = []
        if not isinstance(doc.get("metadata"), dict) or not doc["metadata"].get("name"):
            problems.append("metadata/name: required")
        if key[1] != "ConfigMap" and key[1] != "Secret" and not isinstance(doc.get("spec"), dict):
            problems.append("spec: required")
        return problems
    return [f"(top): unknown kind {key[1]!r} of {key[0]!r}"]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--crds", required=True)
    parser.add_argument("manifests", nargs="+")
    args = parser.parse_args(argv)
    try:
        schemas = load_schemas(args.crds)
    except (OSError, yaml.YAMLError, KeyError) as e:
        print(f"manifest-check: cannot read the definitions {args.crds}: {e}", file=sys.stderr)
        return 2
    status = 0
    for path in args.manifests:
        try:
            with open(path, encoding="utf-8") as f:
                docs = [d for d in yaml.safe_load_all(f) if d is not None]
        except (OSError, yaml.YAMLError) as e:
            print(f"manifest-check: cannot read {path}: {e}", file=sys.stderr)
            return 2
        for index, doc in enumerate(docs):
            name = doc.get("kind", "?") if isinstance(doc, dict) else "?"
            for problem in check_document(doc, schemas):
                print(f"{path}: document {index + 1} ({name}): {problem}")
                status = 1
    if status == 0:
        print(f"manifest-check: {len(args.manifests)} file(s) valid")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
