#pragma once
// The block shapes and the textures the editor draws with, generated in code.
//
// Every shape is one unit across, centred on the origin (from -0.5 to 0.5 on each axis), with
// outward normals (flat faces get their own vertices, so edges stay sharp; round surfaces are
// smooth) and texture coordinates that map every flat face onto the whole texture.
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace platform {

namespace Shapes {

std::shared_ptr<Mesh> Cube();
// Upright (axis along y), radius 0.5.
std::shared_ptr<Mesh> Cylinder(int segments = 32);
// A roof: the triangle (-0.5, -0.5), (0.5, -0.5), (0, 0.5) in x-y, extruded along z; the ridge runs
// along z over the middle.
std::shared_ptr<Mesh> Prism();
// A wedge: the cube cut on its diagonal; the triangle (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5) in x-y,
// extruded along z, with the slope facing +x and up.
std::shared_ptr<Mesh> Wedge();
// Radius 0.5.
std::shared_ptr<Mesh> Sphere(int rings = 16, int segments = 32);
// A one-unit square in the x-z plane, facing +y (the ground).
std::shared_ptr<Mesh> Plane();

// White with a soft grey border: faces of blocks of one colour stay countable.
std::shared_ptr<Texture> FaceTexture(int size = 128);

}  // namespace Shapes

}  // namespace platform
