#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "terrain/WayPoint.h"

class SceneObject;

// Lays rivers onto a map while it is authored: a preview grid from a height texture to pick
// points on, a path of control points, a strip mesh of varying width along the smooth curve
// through them, and the river bed cut out of the terrain on the same object.
// Needs a mesh filter and a mesh renderer beside it (added at creation when missing).
class River : public Cloneable<River> {
public:
    int xSize = 100;
    int ySize = 100;
    bool showGizmos = true;
    glm::vec2 offsetBetweenVert{0.1f, 0.1f};
    AnimationCurve riverWidthWholeLengthCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float riverRandomWidthWholeLengthScale = 1.0f;  // 0 … 5
    glm::vec2 riverRandomRadio{1.0f, 1.0f};
    float maxRiverWidth = 0.0f;
    float riverExpandWidth = 2.0f;
    float riverDepth = 1.0f;
    float riverSickRadio = 0.3f;
    float repeatLength = 0.0f;
    int amountRadio = 3;
    std::vector<WayPoint> wayPoints;
    std::shared_ptr<Texture2D> heightTexture;
    float maxTerrainHeight = 500.0f;  // 0 … 1000
    std::shared_ptr<Material> riverMat;

    bool IsOnDraw() const { return m_isDrawing; }
    void SetIsOnDraw(bool drawing) { m_isDrawing = drawing; }

    // Removes every child object at once (all rivers built so far).
    void CreateMeshPrepare();
    // The preview grid "Procedural Grid" in the object's own mesh, with a collider to pick on.
    void CreateMesh();
    void BeginDrawPath();
    void RecordCurrentPoint(const glm::vec3& p);
    void EndDrawPath();
    // The strip "RiverMesh" on the child "RiverObject", and the river bed carved in the terrain.
    void CreateRiverMesh();
    // The editor's scene-view pass: the control points and the curve through them.
    void OnDrawGizmos() const;

    void Awake() override;

private:
    friend struct RiverAccess;

    SceneObject& RiverObject();
    void RiverVertexCaculate(Mesh& _riverMesh, std::vector<glm::vec3>& _resultWayPoints,
                             float riverWidthExpand);
    void SetGridColliderEnabled(bool enabled);
    void TerDigging(const std::vector<glm::vec3>& Points);
    bool isPointInPolygon(const glm::vec3& Point, const std::vector<glm::vec3>& Points) const;

    Ref<MeshFilter> m_filter;
    Ref<MeshRenderer> m_renderer;
    std::shared_ptr<Mesh> m_mesh;
    bool m_isDrawing = false;
    Ref<SceneObject> m_riverObject;
};
