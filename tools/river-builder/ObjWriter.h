#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

struct Material;

// A triangle mesh as Wavefront OBJ: positions, texture coordinates and normals per vertex.
struct ObjMesh {
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec3> normals;
    std::vector<int> triangles;
};

// The OBJ text of `mesh`; with a material it refers to `mtlName` and uses the material.
std::string ObjText(const ObjMesh& mesh, const Material* material, const std::string& mtlName);
// The MTL text of `material`.
std::string MtlText(const Material& material);
