#include "slideshow/solids.h"

#include <QVector2D>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lv::slideshow {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSlices = 48;   // around
constexpr int kStacks = 24;   // sphere, top to bottom
constexpr int kCapRings = 3;  // cone base

struct Builder {
  SolidMesh mesh;
  std::uint32_t add(float x, float y, float z, float u, float v) {
    mesh.vertices.push_back({x, y, z, u, v});
    return std::uint32_t(mesh.vertices.size() - 1);
  }
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  }
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  // Around the y axis, u = 0.5 faces the viewer (+z) and grows to the right.
  static float angleOf(float u) { return 2 * kPi * u + kPi; }
  // A flat disc of `rings` rings at height y, the picture laid on it from above.
  void disc(float y, int rings) {
    const std::uint32_t centre = add(0, y, 0, 0.5f, 0.5f);
    std::uint32_t inner = 0;
    for (int r = 1; r <= rings; ++r) {
      const float radius = 0.5f * float(r) / float(rings);
      const std::uint32_t first = std::uint32_t(mesh.vertices.size());
      for (int j = 0; j <= kSlices; ++j) {
        const float a = angleOf(float(j) / kSlices);
        const float x = radius * std::sin(a), z = radius * std::cos(a);
        add(x, y, z, 0.5f + x, 0.5f + z);
      }
      for (int j = 0; j < kSlices; ++j) {
        const std::uint32_t o0 = first + std::uint32_t(j), o1 = o0 + 1;
        if (r == 1) tri(centre, o0, o1);
        else quad(inner + std::uint32_t(j), o0, o1, inner + std::uint32_t(j) + 1);
      }
      inner = first;
    }
  }
  // A ring of vertices at height y with radius r and texture row v.
  std::uint32_t ring(float y, float radius, float v) {
    const std::uint32_t first = std::uint32_t(mesh.vertices.size());
    for (int j = 0; j <= kSlices; ++j) {
      const float u = float(j) / kSlices, a = angleOf(u);
      add(radius * std::sin(a), y, radius * std::cos(a), u, v);
    }
    return first;
  }
  void band(std::uint32_t top, std::uint32_t bottom) {
    for (int j = 0; j < kSlices; ++j) {
      const std::uint32_t t = top + std::uint32_t(j), b = bottom + std::uint32_t(j);
      quad(t, b, b + 1, t + 1);
    }
  }
};

SolidMesh cube() {
  Builder b;
  struct Face {
    QVector3D normal, right, up;
  };
  const Face faces[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Face& f : faces) {
    std::uint32_t corner[4];
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      const float u = uv[k][0], v = uv[k][1];
      const QVector3D p = f.normal * 0.5f + f.right * (u - 0.5f) + f.up * (0.5f - v);
      corner[k] = b.add(p.x(), p.y(), p.z(), u, v);
    }
    b.quad(corner[0], corner[3], corner[2], corner[1]);
  }
  return b.mesh;
}

SolidMesh sphere() {
  Builder b;
  std::uint32_t previous = 0;
  for (int i = 0; i <= kStacks; ++i) {
    const float v = float(i) / kStacks, phi = kPi * v;
    const std::uint32_t row = b.ring(0.5f * std::cos(phi), 0.5f * std::sin(phi), v);
    if (i > 0) b.band(previous, row);
    previous = row;
  }
  return b.mesh;
}

SolidMesh cylinder() {
  Builder b;
  b.band(b.ring(0.5f, 0.5f, 0), b.ring(-0.5f, 0.5f, 1));
  b.disc(0.5f, 1);
  b.disc(-0.5f, 1);
  return b.mesh;
}

SolidMesh cone() {
  Builder b;
  // One point vertex per slice, so the picture is not pinched at the top.
  const std::uint32_t base = b.ring(-0.5f, 0.5f, 1);
  for (int j = 0; j < kSlices; ++j) {
    const std::uint32_t apex = b.add(0, 0.5f, 0, (float(j) + 0.5f) / kSlices, 0);
    b.tri(apex, base + std::uint32_t(j), base + std::uint32_t(j) + 1);
  }
  b.disc(-0.5f, kCapRings);
  return b.mesh;
}

}  // namespace

SolidMesh solidMesh(Solid solid) {
  switch (solid) {
    case Solid::Cube: return cube();
    case Solid::Sphere: return sphere();
    case Solid::Cone: return cone();
    case Solid::Cylinder: return cylinder();
    case Solid::Flat: break;
  }
  return {};
}

SolidPlacement solidPlacement(Solid solid, bool stretch) {
  switch (solid) {
    case Solid::Cube: return {{0.75f, stretch ? -0.5f : 0.f, 0}, {10, 10, 10}, 10};
    case Solid::Sphere: return {{0.5f, 0.75f, 0}, {14, 14, 14}, 0};
    case Solid::Cone: return {{0, -0.6f, 0}, {13, 12.5f, 13}, 0};
    case Solid::Cylinder: return {{0, 0, 0}, {12, 11, 12}, 0};
    case Solid::Flat: break;
  }
  return {};
}

namespace {
// The solid's centre in OpenGL's y-up space.
QVector3D sceneCentre(const SolidPlacement& place) {
  const QVector3D p = kContainer + place.position;
  return {p.x(), -p.y(), p.z()};
}
}  // namespace

QMatrix4x4 solidModel(const SolidPlacement& place, double angleDegrees) {
  QMatrix4x4 m;
  m.translate(sceneCentre(place));
  m.rotate(place.tiltDegrees, 1, 0, 0);  // the top leans towards the viewer
  m.rotate(float(angleDegrees), 0, 1, 0);
  m.scale(place.size);
  return m;
}

QMatrix4x4 solidCamera(const SolidPlacement& place, QSizeF window) {
  constexpr float fovY = 45.f;
  const float aspect = window.height() > 0 ? float(window.width() / window.height()) : 1.f;
  const float halfY = qDegreesToRadians(fovY / 2);
  const float halfX = std::atan(std::tan(halfY) * aspect);
  const float half = std::min(halfY, halfX);
  // Every point of the solid lies within the sphere around its centre that
  // holds its box, whatever its turn. Seen from distance L, that sphere and
  // its centre's offset from the line of sight stay within the view when
  // (offset + r) / L <= sin(half); L is never less than the distance along z.
  const QVector3D c = sceneCentre(place);
  const float r = place.size.length() / 2;
  const float offset = QVector2D(c.x(), c.y()).length();
  const float distance = c.z() + (offset + r) / std::sin(half);
  QMatrix4x4 projection;
  projection.perspective(fovY, aspect, std::max(0.1f, distance - c.z() - r - 1), distance + r + 10);
  QMatrix4x4 view;
  view.lookAt({0, 0, distance}, {0, 0, 0}, {0, 1, 0});
  return projection * view;
}

}  // namespace lv::slideshow
