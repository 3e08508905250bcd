// Geometry of the players without a window: frames, window places, the
// solids' meshes and camera, and the turn over time.
#include "slideshow/player_geometry.h"
#include "slideshow/solids.h"

#include <QImage>
#include <QVector4D>

#include <gtest/gtest.h>

#include <cmath>

using namespace lv::slideshow;

namespace {

TEST(PlayerFrames, OuterAndInnerRectanglesOnA400By300Picture) {
  // For width 10, the inner rectangle starts at 10 and ends at 10 + 381 = 391, and the corner
  // radius is 5, half the width.
  const FrameShapes f = frameShapes(QSize(400, 300), 10);
  EXPECT_EQ(f.outer, QRectF(0, 0, 400, 300));
  EXPECT_EQ(f.inner, QRectF(10, 10, 381, 281));
  EXPECT_EQ(f.radius, 5);

  QImage picture(400, 300, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::white);
  drawFrames(picture, {10, 2, 0xFF00FF00, 0xFFFF0000});
  // The outer stroke is centred on the picture's border, so the half inside it still covers x = 2.
  EXPECT_EQ(picture.pixel(2, 150), 0xFF00FF00u);     // the outer stroke, half inside
  EXPECT_EQ(picture.pixel(200, 2), 0xFF00FF00u);
  EXPECT_EQ(picture.pixel(7, 150), 0xFFFFFFFFu);     // between the two
  EXPECT_EQ(picture.pixel(10, 150), 0xFFFF0000u);    // the inner stroke on its left edge
  EXPECT_EQ(picture.pixel(390, 150), 0xFFFF0000u);   // ... and its right edge at 10 + 381
  EXPECT_EQ(picture.pixel(200, 150), 0xFFFFFFFFu);   // the picture itself
  // At the inner corner (10, 10) the rounding leaves the pixel off the red stroke.
  EXPECT_NE(picture.pixel(10, 10), 0xFFFF0000u);     // the corner is rounded off
  EXPECT_EQ(picture.pixel(14, 14), 0xFFFFFFFFu);

  QImage untouched(40, 30, QImage::Format_ARGB32_Premultiplied);
  untouched.fill(Qt::white);
  // With both widths 0, nothing is drawn.
  drawFrames(untouched, {0, 0, 0xFF00FF00, 0xFFFF0000});
  EXPECT_EQ(untouched.pixel(0, 0), 0xFFFFFFFFu);  // widths 0: no frames
}

// Four size codes on a 1600 by 900 screen. Code 3 is maximized in both tables, yet the solid
// player's code 3 rectangle is 800 by 800 at (0, 50) rather than the whole screen.
TEST(PlayerPlaces, BothWindowTablesOnTheReferenceScreenAndScaledOnOthers) {
  const QRect screen(0, 0, 1600, 900);
  const QRect flat[] = {{400, 200, 400, 225}, {400, 150, 800, 450}, {200, 80, 1200, 675}, {0, 0, 1600, 900}};
  const QRect solid[] = {{400, 250, 400, 225}, {400, 250, 800, 450}, {200, 150, 1200, 675}, {0, 50, 800, 800}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(flatPlayerPlace(i, screen).rect, flat[i]);
    EXPECT_EQ(flatPlayerPlace(i, screen).maximized, i == 3);
    EXPECT_EQ(solidPlayerPlace(i, false, screen).rect, solid[i]);
    EXPECT_EQ(solidPlayerPlace(i, false, screen).maximized, i == 3);
    // Stretch: the whole reference screen whatever the size choice, never maximized.
    EXPECT_EQ(solidPlayerPlace(i, true, screen).rect, QRect(0, 0, 1600, 900));
    EXPECT_FALSE(solidPlayerPlace(i, true, screen).maximized);
  }
  // An unknown code such as 7 gives 800 by 800 at (400, 250).
  EXPECT_EQ(flatPlayerPlace(7, screen).rect, QRect(400, 250, 800, 800));  // unknown code: the base
  // A screen of half the size, offset by its panel: the same shares.
  EXPECT_EQ(flatPlayerPlace(2, QRect(0, 30, 800, 450)).rect, QRect(100, 70, 600, 338));
  // 400 − 35 = 365 and 225 − 35 = 190.
  EXPECT_EQ(exitButtonPos(QSize(400, 225)), QPoint(365, 190));
}

TEST(PlayerPlaces, PicturesFitStretchOrKeepTheirOwnSize) {
  // Fit scales 200 by 200 to 300 by 300 and centres it, giving x = 50. OwnSize centres 101 by 100
  // at (400 − 101) / 2 = 149.5, expected as 150, and y = 100.
  EXPECT_EQ(pictureRect(QSize(400, 300), QSize(200, 200), PictureFit::Fit), QRect(50, 0, 300, 300));
  EXPECT_EQ(pictureRect(QSize(400, 300), QSize(200, 200), PictureFit::Stretch), QRect(0, 0, 400, 300));
  EXPECT_EQ(pictureRect(QSize(400, 300), QSize(101, 100), PictureFit::OwnSize), QRect(150, 100, 101, 100));
  const QImage from(30, 20, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(fromForTarget(from, QSize(30, 20)).size(), QSize(30, 20));
  // A target of another size gives an image of the target size whose pixels are fully transparent.
  const QImage empty = fromForTarget(from, QSize(40, 20));
  EXPECT_EQ(empty.size(), QSize(40, 20));
  EXPECT_EQ(qAlpha(empty.pixel(5, 5)), 0);  // another size: a transparent start
}

TEST(SolidTurn, OneTurnEveryTwentySeconds) {
  EXPECT_DOUBLE_EQ(turnAngle(0), 0);
  // 360 degrees per 20000 ms: 5000 ms gives 90 degrees, and 20000 ms wraps back to 0.
  EXPECT_DOUBLE_EQ(turnAngle(5000), 90);
  EXPECT_DOUBLE_EQ(turnAngle(20000), 0);
  EXPECT_DOUBLE_EQ(turnAngle(25000), 90);
  // At an hour plus 10 seconds the angle must still be 180 within 1e-9, so large times lose no
  // precision.
  EXPECT_NEAR(turnAngle(3600 * 1000 + 10000), 180, 1e-9);  // an hour on, still exact
}

// For each solid: the mesh is not empty, it is made of whole triangles, every u and v lies in [0,
// 1], the bounding box spans 1 on each axis, every index points at a real vertex, and the
// placement matches the table.
TEST(SolidMeshes, BoxesTextureCoordinatesAndPlaces) {
  const struct {
    Solid solid;
    QVector3D size;
    QVector3D position;
    float tilt;
  } cases[] = {{Solid::Cube, {10, 10, 10}, {0.75f, 0, 0}, 10},
               {Solid::Sphere, {14, 14, 14}, {0.5f, 0.75f, 0}, 0},
               {Solid::Cone, {13, 12.5f, 13}, {0, -0.6f, 0}, 0},
               {Solid::Cylinder, {12, 11, 12}, {0, 0, 0}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.solid));
    const SolidMesh mesh = solidMesh(c.solid);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    QVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const SolidVertex& v : mesh.vertices) {
      lo = QVector3D(std::min(lo.x(), v.x), std::min(lo.y(), v.y), std::min(lo.z(), v.z));
      hi = QVector3D(std::max(hi.x(), v.x), std::max(hi.y(), v.y), std::max(hi.z(), v.z));
      EXPECT_GE(v.u, 0.f);
      EXPECT_LE(v.u, 1.f);
      EXPECT_GE(v.v, 0.f);
      EXPECT_LE(v.v, 1.f);
    }
    EXPECT_NEAR((hi - lo).x(), 1, 1e-3);
    EXPECT_NEAR((hi - lo).y(), 1, 1e-3);
    EXPECT_NEAR((hi - lo).z(), 1, 1e-3);
    for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
    const SolidPlacement p = solidPlacement(c.solid, false);
    EXPECT_EQ(p.size, c.size);
    EXPECT_EQ(p.position, c.position);
    EXPECT_EQ(p.tiltDegrees, c.tilt);
  }
  EXPECT_TRUE(solidMesh(Solid::Flat).vertices.empty());
  // With stretch, the cube keeps its x but is lowered to y = −0.5.
  EXPECT_EQ(solidPlacement(Solid::Cube, true).position, QVector3D(0.75f, -0.5f, 0));
}

TEST(SolidMeshes, EveryCubeFaceShowsTheWholePicture) {
  const SolidMesh cube = solidMesh(Solid::Cube);
  ASSERT_EQ(cube.vertices.size(), 24u);
  for (int face = 0; face < 6; ++face) {
    float su = 0, sv = 0;
    for (int k = 0; k < 4; ++k) {
      su += cube.vertices[std::size_t(face * 4 + k)].u;
      sv += cube.vertices[std::size_t(face * 4 + k)].v;
    }
    // With four corners each in [0, 1], a sum of 2 in each direction is what corners at 0, 0, 1
    // and 1 give.
    EXPECT_EQ(su, 2.f);  // corners 0 and 1 in each direction
    EXPECT_EQ(sv, 2.f);
  }
}

// Each solid is checked with and without stretch, in every window shape including a tall 300 by
// 900 one, every 15 degrees of a full turn. Every vertex must lie in front of the camera (w > 0)
// and inside the clip cube. Over the turn, the widest |x| or |y| reached must exceed 0.4.
TEST(SolidMeshes, TheTurningSolidStaysInsideEveryWindowShape) {
  const QSizeF windows[] = {{400, 225}, {800, 450}, {1200, 675}, {800, 800}, {1600, 900}, {300, 900}};
  for (Solid s : {Solid::Cube, Solid::Sphere, Solid::Cone, Solid::Cylinder}) {
    for (bool stretch : {false, true}) {
      const SolidPlacement p = solidPlacement(s, stretch);
      const SolidMesh mesh = solidMesh(s);
      for (const QSizeF& w : windows) {
        const QMatrix4x4 camera = solidCamera(p, w);
        double widest = 0;
        for (double angle = 0; angle < 360; angle += 15) {
          const QMatrix4x4 m = camera * solidModel(p, angle);
          for (const SolidVertex& v : mesh.vertices) {
            const QVector4D c = m * QVector4D(v.x, v.y, v.z, 1);
            ASSERT_GT(c.w(), 0);
            const double x = c.x() / c.w(), y = c.y() / c.w(), z = c.z() / c.w();
            ASSERT_LE(std::abs(x), 1.0) << int(s) << " " << w.width() << "x" << w.height();
            ASSERT_LE(std::abs(y), 1.0) << int(s) << " " << w.width() << "x" << w.height();
            ASSERT_LE(std::abs(z), 1.0);  // between the near and the far plane
            widest = std::max({widest, std::abs(x), std::abs(y)});
          }
        }
        EXPECT_GT(widest, 0.4) << "the solid fills a fair part of the window";
      }
    }
  }
}

}  // namespace
