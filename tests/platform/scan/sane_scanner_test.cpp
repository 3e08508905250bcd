#include "platform/scan/sane_scanner.h"

#include "tests/support/temp_root.h"

#include <gtest/gtest.h>

namespace lv::scan {
namespace {

// SANE reads its configuration from SANE_CONFIG_DIR: a dll.conf that names
// only the "test" backend gives its virtual scanner "test:0"; test.conf sets
// a grey 50 dpi page of 80 x 100 mm. SANE reads the variable once per
// process, so one folder serves every test.
class SaneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    config = new lv::test::TempRoot;
    ASSERT_TRUE(config->write("dll.conf", "test\n"));
    ASSERT_TRUE(config->write("test.conf",
                             "number_of_devices 1\nmode Gray\ndepth 8\nresolution 50.0\n"
                             "test-picture \"Color pattern\"\ntl_x 0.0\ntl_y 0.0\n"
                             "br_x 80.0\nbr_y 100.0\n"));
    qputenv("SANE_CONFIG_DIR", config->path().toLocal8Bit());
  }
  static void TearDownTestSuite() {
    qunsetenv("SANE_CONFIG_DIR");
    delete config;
  }
  static lv::test::TempRoot* config;
};
lv::test::TempRoot* SaneTest::config = nullptr;

TEST_F(SaneTest, TheTestBackendListsAndScansAPage) {
  const DeviceList list = listDevices();
  ASSERT_TRUE(list.error.isEmpty()) << list.error.toStdString();
  ASSERT_FALSE(list.devices.isEmpty());
  EXPECT_EQ(list.devices.first().name, "test:0");
  const ScanResult r = scanImage("test:0");
  ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
  EXPECT_FALSE(r.cancelled);
  ASSERT_FALSE(r.image.isNull());
  EXPECT_GT(r.image.width(), 100);
  EXPECT_GT(r.image.height(), 100);
}

TEST_F(SaneTest, FailuresAndCancelGiveNoImage) {
  ScanResult r = scanImage("test:9");
  EXPECT_TRUE(r.image.isNull());
  r = scanImage("nosuch:device");
  EXPECT_TRUE(r.image.isNull());
  EXPECT_FALSE(r.error.isEmpty());
  std::atomic<bool> cancel{true};
  r = scanImage("test:0", &cancel);
  EXPECT_TRUE(r.image.isNull());
  EXPECT_TRUE(r.cancelled) << r.error.toStdString();
  r = scanImage("test:0", nullptr, 100);  // a page is far larger than 100 pixels
  EXPECT_TRUE(r.image.isNull());
  EXPECT_FALSE(r.error.isEmpty());
}

}  // namespace
}  // namespace lv::scan
