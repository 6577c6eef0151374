/*
 * Writes a triangle mesh and its material as Wavefront text, built in memory and returned as
 * strings. The two functions meet only through the material's name, which the OBJ text uses and
 * the MTL text defines, so both need the same material.
 */
#include "ObjWriter.h"

#include <sstream>

#include "platform/render/Material.h"

std::string MtlText(const Material& material) {
    std::ostringstream out;
    out << "newmtl " << material.name << "\n"
        << "Kd " << material.color.r << ' ' << material.color.g << ' ' << material.color.b << "\n"
        << "d " << material.color.a << "\n";
    return out.str();
}

std::string ObjText(const ObjMesh& mesh, const Material* material, const std::string& mtlName) {
    std::ostringstream out;
    out << "# river strip: " << mesh.vertices.size() << " vertices, " << mesh.triangles.size() / 3
        << " faces\n";
    if (material)
        out << "mtllib " << mtlName << "\n";
    out << "o " << mesh.name << "\n";
    for (const glm::vec3& v : mesh.vertices)
        out << "v " << v.x << ' ' << v.y << ' ' << v.z << "\n";
    for (const glm::vec2& t : mesh.uv)
        out << "vt " << t.x << ' ' << t.y << "\n";
    for (const glm::vec3& n : mesh.normals)
        out << "vn " << n.x << ' ' << n.y << ' ' << n.z << "\n";
    if (material)
        out << "usemtl " << material->name << "\n";
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        out << 'f';
        for (std::size_t k = 0; k < 3; ++k) {
            // OBJ indices count from 1, while the mesh counts from 0. One number serves position,
            // texture coordinate and normal, so the three arrays must run in parallel: triangle 0,
            // 1, 2 becomes "f 1/1/1 2/2/2 3/3/3".
            const int index = mesh.triangles[i + k] + 1;
            out << ' ' << index << '/' << index << '/' << index;
        }
        out << "\n";
    }
    return out.str();
}
