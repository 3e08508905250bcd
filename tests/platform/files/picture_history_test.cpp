/*
 * Tests PictureHistory, a list of loaded picture paths with a current position. run replays a
 * script of steps on a fresh history. After each step it checks the position, that size counts
 * only appends, and that current() is the step's path. The cases show that previous and next stop
 * at the ends and give the same entry again, and that an append always goes to the end and becomes
 * current wherever the position was. They also show that duplicates are kept, and that an empty
 * history gives nullopt and position -1.
 */
#include "platform/files/picture_history.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/qt_printers.h"

namespace lv::files {
namespace {

// One step on the history and what must hold afterwards.
struct Step {
  // Append calls append(path); Previous and Next call previous() or next() and compare the
  // returned path.
  enum Op { Append, Previous, Next } op;
  const char* path;  // Append: the path; Previous/Next: the path returned
  int position;      // position afterwards
};

// name labels each failure together with the index of the step that failed.
void run(const char* name, const std::vector<Step>& steps) {
  PictureHistory h;
  int appended = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(std::string(name) + ", step " + std::to_string(i));
    switch (s.op) {
      case Step::Append:
        h.append(QString::fromUtf8(s.path));
        ++appended;
        break;
      case Step::Previous:
        EXPECT_EQ(h.previous(), std::optional<QString>(QString::fromUtf8(s.path)));
        break;
      case Step::Next:
        EXPECT_EQ(h.next(), std::optional<QString>(QString::fromUtf8(s.path)));
        break;
    }
    EXPECT_EQ(h.position(), s.position);
    EXPECT_EQ(h.size(), appended);  // moving never appends
    // For Append this holds because the new entry becomes current.
    EXPECT_EQ(h.current(), std::optional<QString>(QString::fromUtf8(s.path)));
  }
}

TEST(PictureHistoryTest, MovesThroughTheLoadedPictures) {
  using S = Step;
  run("walk both ways", {{S::Append, "/p/a.jpg", 0},
                         {S::Append, "/p/b.jpg", 1},
                         {S::Append, "/p/c.jpg", 2},
                         {S::Previous, "/p/b.jpg", 1},
                         {S::Previous, "/p/a.jpg", 0},
                         {S::Next, "/p/b.jpg", 1},
                         {S::Next, "/p/c.jpg", 2}});
  run("previous on the first entry gives it again", {{S::Append, "/p/a.jpg", 0},
                                                     {S::Append, "/p/b.jpg", 1},
                                                     {S::Previous, "/p/a.jpg", 0},
                                                     {S::Previous, "/p/a.jpg", 0}});
  run("next on the last entry gives it again", {{S::Append, "/p/a.jpg", 0},
                                                {S::Append, "/p/b.jpg", 1},
                                                {S::Next, "/p/b.jpg", 1},
                                                {S::Previous, "/p/a.jpg", 0},
                                                {S::Next, "/p/b.jpg", 1},
                                                {S::Next, "/p/b.jpg", 1}});
  run("a single entry",
      {{S::Append, "/p/a.jpg", 0}, {S::Previous, "/p/a.jpg", 0}, {S::Next, "/p/a.jpg", 0}});
  // After moving back to a, c is still added at index 2, after b, so previous from c returns b.
  run("a load after moving back goes to the end, keeping everything",
      {{S::Append, "/p/a.jpg", 0},
       {S::Append, "/p/b.jpg", 1},
       {S::Previous, "/p/a.jpg", 0},
       {S::Append, "/p/c.jpg", 2},
       {S::Previous, "/p/b.jpg", 1}});
  run("duplicates are kept", {{S::Append, "/p/a.jpg", 0},
                              {S::Append, "/p/a.jpg", 1},
                              {S::Append, "/p/b.jpg", 2},
                              {S::Previous, "/p/a.jpg", 1},
                              {S::Previous, "/p/a.jpg", 0}});
}

TEST(PictureHistoryTest, EmptyHistoryGivesNothing) {
  PictureHistory h;
  EXPECT_EQ(h.previous(), std::nullopt);
  EXPECT_EQ(h.next(), std::nullopt);
  EXPECT_EQ(h.current(), std::nullopt);
  // -1 marks that there is no current entry.
  EXPECT_EQ(h.position(), -1);
  EXPECT_TRUE(h.isEmpty());
}

}  // namespace
}  // namespace lv::files
