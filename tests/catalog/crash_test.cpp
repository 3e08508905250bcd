// A bulk catalog change cut off by a crash leaves the file with all or none
// of that change, and with every change committed before it.
#include "catalog/catalog_schema.h"
#include "tests/support/temp_root.h"

#include <QProcess>

#include <csignal>

using lv::test::RootTest;

TEST_F(RootTest, KilledWriterLeavesWholeBulkChangesOnly) {
  constexpr int kBatch = 400;
  const QString path = root.file("Favorites.cds");
  for (int attempt = 0; attempt < 3; ++attempt) {
    QProcess p;
    p.setProgram(QStringLiteral(CATALOG_WRITER_BIN));
    p.setArguments({path, QString::number(kBatch)});
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    ASSERT_TRUE(p.waitForStarted(10000));
    // Let a few changes commit, then kill it in the middle of a later one.
    long committed = 0;
    while (committed < 3L * kBatch * (attempt + 1) && p.waitForReadyRead(20000))
      while (p.canReadLine()) committed = QString(p.readLine()).section(' ', 1).trimmed().toLong();
    ASSERT_GT(committed, 0);
    ::kill(pid_t(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(10000));
    while (p.canReadLine()) committed = QString(p.readLine()).section(' ', 1).trimmed().toLong();

    lv::dataset::Table t(lv::catalog::catalogSchema());
    QString error;
    ASSERT_TRUE(t.open(path, &error)) << error.toStdString();
    EXPECT_EQ(t.rowCount() % kBatch, 0) << "a bulk change was cut in half";
    EXPECT_GE(t.rowCount(), committed) << "a committed change was lost";
    lv::dataset::View v(t);
    EXPECT_TRUE(v.locate("Path", {"/pictures/0/0.jpg"}));
    EXPECT_TRUE(v.locate("Path", {QStringLiteral("/pictures/0/%1.jpg").arg(kBatch - 1)}));
    t.close();
    QFile::remove(path);  // the next writer starts afresh
  }
}
