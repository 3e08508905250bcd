#pragma once
// The solids of the 3-D player as plain data: textured meshes (cube with the
// whole picture on every face; sphere, cone and cylinder with the picture
// wrapped once around), their sizes and places in the scene, and a camera
// that shows the turning solid whole in a window of any shape.
//
// Scene units and places are those of the show's design, whose y axis points
// down; the matrices here turn them into OpenGL's y-up space.

#include "slideshow/show_tables.h"

#include <QMatrix4x4>
#include <QSizeF>
#include <QVector3D>

#include <cstdint>
#include <vector>

namespace lv::slideshow {

struct SolidVertex {
  float x, y, z;  // position, y up
  float u, v;     // texture coordinates, (0, 0) the picture's top left
};

struct SolidMesh {
  std::vector<SolidVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
};

// A mesh of unit size (its box is [-0.5, 0.5] on every axis), to be scaled
// by the solid's size. The cone's point is at the top; its base is divided
// into 3 rings. Flat is not a solid: an empty mesh.
SolidMesh solidMesh(Solid solid);

struct SolidPlacement {
  QVector3D position;    // in the container, design axes (y down)
  QVector3D size;        // width, height, depth
  float tiltDegrees = 0; // about the x axis
};
// The place and size of each solid; the cube sits 0.5 higher with stretch.
SolidPlacement solidPlacement(Solid solid, bool stretch);
// Where the container of the solids lies in the scene (design axes).
inline const QVector3D kContainer(-1, -1, 0);

// The solid's model matrix after turning `angleDegrees` about its vertical axis.
QMatrix4x4 solidModel(const SolidPlacement& place, double angleDegrees);
// Projection times view for a window of `window` size: a perspective camera
// on the z axis looking at the scene's origin, far enough back that the
// solid, turned any way, is inside the view.
QMatrix4x4 solidCamera(const SolidPlacement& place, QSizeF window);

}  // namespace lv::slideshow
