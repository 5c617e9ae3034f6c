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

// Its faces in the order +x, -x, +y, -y, +z, -z (Mesh::BoxFaces).
std::shared_ptr<Mesh> Cube();
// Upright (axis along y), radius 0.5.
std::shared_ptr<Mesh> Cylinder(int segments = 32);
// A roof: the triangle (-0.5, -0.5), (0.5, -0.5), (0, 0.5) in x-y, extruded along z; the ridge runs
// along z over the middle.
std::shared_ptr<Mesh> Prism();
// A wedge: the cube cut on its diagonal; the triangle (-0.5, -0.5), (0.5, -0.5), (-0.5, 0.5) in x-y,
// extruded along z, with the slope facing +x and up.
std::shared_ptr<Mesh> Wedge();
// Radius 0.5: an icosahedron with each face cut into subdivisions^2 triangles, 20 * subdivisions^2
// in all, the corners on the sphere; with an even number the sphere reaches +-0.5 on each axis.
std::shared_ptr<Mesh> Sphere(int subdivisions = 4);
// The twelve edges of a box of `size` centred on the origin, each a square bar `thickness` wide
// centred on its edge (an outline drawn around a block).
std::shared_ptr<Mesh> BoxEdges(const Vector3& size, float thickness);
// A one-unit square in the x-z plane, facing +y (the ground).
std::shared_ptr<Mesh> Plane();

// Handle shapes, drawn over a design to move and turn a selection; smooth normals.
// An arrow along +x from the origin to x = 1: a round shaft of radius `shaft`, and a cone of radius
// `head` and length `headLength` for a tip (a `headLength` of 1 makes a plain cone).
std::shared_ptr<Mesh> Arrow(float shaft = 0.06f, float head = 0.16f, float headLength = 0.3f, int segments = 16);
// A ring of radius 1 about the x axis (in the y-z plane), its tube of radius `tube`.
std::shared_ptr<Mesh> Ring(float tube = 0.05f, int segments = 64, int sides = 10);

// White with a soft grey border: faces of blocks of one colour stay countable.
std::shared_ptr<Texture> FaceTexture(int size = 128);

}  // namespace Shapes

}  // namespace platform
