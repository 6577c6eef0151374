/*
 * Holds the GLSL text of three programs, each a vertex and a fragment source joined by the names
 * of the values passed between them. The C++ side sets uniforms by name, as GlSceneTarget does
 * with uScene, so a rename has to be made on both sides. The mesh program reads vertex attributes;
 * the sky and stretch programs read none and take their corners from gl_VertexID.
 */
#include "platform/render/gl/GlShaders.h"

namespace GlShaders {

// The instance matrix fills attribute locations 4 to 7. A tint in its bottom row must be put back
// to (0, 0, 0, 1) before the matrix is used, or it would distort w. The sign matters for mirrored
// placements: scaled by (-1, 1, 1), the cofactor matrix turns an up normal down, and the factor -1
// turns it up again.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
uniform int uInstanceTint;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = aModel;
    vec4 tint = vec4(1.0);
    if (uInstanceTint != 0) {
        // The bottom row, (0, 0, 0, 1) in a placement, carries the instance's colour.
        tint = vec4(model[0][3], model[1][3], model[2][3], model[3][3]);
        model[0][3] = 0.0;
        model[1][3] = 0.0;
        model[2][3] = 0.0;
        model[3][3] = 1.0;
    }
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactor matrix is the inverse transpose up to a positive or negative scale; the
    // fragment stage normalises, so only the sign is kept. Far cheaper per vertex than inverse().
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = sign(dot(m[0], cofactor[0])) * (cofactor * aNormal);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor * tint;
    gl_Position = uViewProjection * world;
}
)";

// Fog is mixed in after lighting, so unlit surfaces fade too, and alpha is left as it was. At a
// density of 0.0025 a point 400 units away is 1 - exp(-1), about 63 percent fog. Normals seen from
// behind are flipped, which lights both sides of an open surface.
const char* const kMeshFragment = R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform vec3 uEye;
uniform vec4 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (uHasTexture != 0) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        rgb *= uAmbient.rgb + uLightColor.rgb * diffuse;
    }
    float distance = length(vWorld - uEye);
    float fog = 1.0 - exp(-uFogDensity * distance);
    fragColor = vec4(mix(rgb, uFogColor.rgb, clamp(fog, 0.0, 1.0)), base.a);
}
)";

// The screen's part above the horizon as a fan of up to five corners; each pixel looks up its
// view ray.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec2 uCorners[5];
out vec3 vRay;
void main() {
    vec2 p = uCorners[gl_VertexID];
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 0.999999, 1.0);  // just inside the far plane: behind everything drawn
}
)";

const char* const kSkyFragment = R"(#version 330 core
precision highp float;
in vec3 vRay;
uniform vec4 uZenith;
uniform vec4 uHorizon;
uniform vec3 uLightDirection;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vRay);
    float up = clamp(d.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon.rgb, uZenith.rgb, pow(up, 0.6));
    float sun = max(dot(d, -uLightDirection), 0.0);
    sky += vec3(1.0, 0.9, 0.7) * (pow(sun, 400.0) * 0.9 + pow(sun, 12.0) * 0.15);
    fragColor = vec4(sky, 1.0);
}
)";

// A texture over the whole viewport as one rectangle: a software rasteriser fills it faster than
// it carries out a scaled framebuffer blit.
const char* const kStretchVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vUv = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Filtering is left to the texture's state, which GlSceneTarget::Present sets before each draw.
const char* const kStretchFragment = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() {
    fragColor = texture(uScene, vUv);
}
)";

}  // namespace GlShaders
