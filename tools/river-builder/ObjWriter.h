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

// Writes `mesh` to `path`; with a material it also writes `mtlPath` and refers to it by file name.
bool WriteObj(const std::string& path, const ObjMesh& mesh, const Material* material,
              const std::string& mtlPath);
