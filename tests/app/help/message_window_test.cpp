// The message window: the caller's question as plain text, and the answer
// returned to the caller and mirrored in CANCEL_FLG.

#include "app/help/message_window.h"
#include "tests/support/scripted_ports.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace lv::app {
namespace {

// `act` closes the shown window one way; `expected` is what askMessageWindow must return for it.
struct AnswerCase {
  const char* name;
  std::function<void(TMessageWin1&)> act;
  bool expected;
};

// Only OK and Enter count as yes. Each case starts with CANCEL_FLG false, so the flag seen inside
// the window proves that showing sets it.
TEST(MessageWindow, AnswerOfEachWayOfClosing) {
  const AnswerCase cases[] = {
      {"OK", [](TMessageWin1& w) { QTest::mouseClick(w.OKBtn, Qt::LeftButton); }, true},
      {"Enter", [](TMessageWin1& w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
      {"Cancel", [](TMessageWin1& w) { QTest::mouseClick(w.CancelBtn, Qt::LeftButton); }, false},
      {"Escape", [](TMessageWin1& w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
      {"close box", [](TMessageWin1& w) { w.close(); }, false},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    AppState state;
    state.CANCEL_FLG = false;
    test::ScriptedDialogs dialogs;
    bool flagWhileShown = false;
    QString labelWhileShown;
    // This replaces the modal loop: it runs inside the window while it is up, and returning
    // w.result() hands back the code that the closing step set.
    dialogs.onExec([&](QDialog& d) {
      auto& w = dynamic_cast<TMessageWin1&>(d);
      flagWhileShown = state.CANCEL_FLG;
      labelWhileShown = w.Label1->text();
      c.act(w);
      EXPECT_FALSE(w.isVisible());
      return w.result();
    });
    const QString question = QStringLiteral("Do you want to Delete this Photo - a.jpg ?");
    EXPECT_EQ(askMessageWindow(nullptr, state, question), c.expected);
    EXPECT_EQ(dialogs.execCount(), 1);
    EXPECT_TRUE(flagWhileShown) << "showing the window sets CANCEL_FLG";
    EXPECT_EQ(labelWhileShown, question);
    // After the call, CANCEL_FLG holds the inverse of the answer, and MESSAGEWIN_MSG keeps the
    // question.
    EXPECT_EQ(state.CANCEL_FLG, !c.expected);
    EXPECT_EQ(state.MESSAGEWIN_MSG, question);
  }
}

// Markup and links must appear literally, and a link in the text is not followed.
TEST(MessageWindow, ShowsTheTextAsPlainText) {
  AppState state;
  test::ScriptedDialogs dialogs;
  const QString text = QStringLiteral("Delete <b>Holiday</b> & <a href=\"x\">more</a>?");
  dialogs.onExec([&](QDialog& d) {
    auto& w = dynamic_cast<TMessageWin1&>(d);
    EXPECT_EQ(w.Label1->text(), text);
    EXPECT_EQ(w.Label1->textFormat(), Qt::PlainText);
    EXPECT_FALSE(w.Label1->openExternalLinks());
    QTest::mouseClick(w.CancelBtn, Qt::LeftButton);
    return w.result();
  });
  EXPECT_FALSE(askMessageWindow(nullptr, state, text));
}

// Built directly from state, the window takes its text from MESSAGEWIN_MSG when shown.
TEST(MessageWindow, CaptionButtonsAndOwnHandlers) {
  AppState state;
  state.MESSAGEWIN_MSG = QStringLiteral("Are You sure You want to Delete the Current Record ?");
  TMessageWin1 w(state);
  EXPECT_EQ(w.objectName(), "TMessageWin1");
  EXPECT_EQ(w.windowTitle(), "Message Window");
  EXPECT_EQ(w.OKBtn->text(), "OK");
  EXPECT_EQ(w.CancelBtn->text(), "Cancel");
  EXPECT_TRUE(w.OKBtn->isDefault());

  // Used without the helper: the flag alone carries the answer.
  w.show();
  EXPECT_TRUE(state.CANCEL_FLG);
  EXPECT_EQ(w.Label1->text(), state.MESSAGEWIN_MSG);
  QTest::mouseClick(w.OKBtn, Qt::LeftButton);
  EXPECT_FALSE(state.CANCEL_FLG);
  EXPECT_FALSE(w.isVisible());

  // A second show reads MESSAGEWIN_MSG again and sets CANCEL_FLG again. Closing by the close box
  // leaves the flag set, meaning no.
  state.MESSAGEWIN_MSG = QStringLiteral("Second question");
  w.show();
  EXPECT_TRUE(state.CANCEL_FLG);
  EXPECT_EQ(w.Label1->text(), "Second question");
  w.close();
  EXPECT_TRUE(state.CANCEL_FLG);
}

}  // namespace
}  // namespace lv::app
