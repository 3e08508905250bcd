#pragma once
// A temporary working folder and a working state that points at it.

#include "core/app_state.h"
#include "tests/support/temp_root.h"

namespace lv::test {

class OptionsFixture : public RootTest {
 protected:
  app::AppState fresh() {
    app::AppState s;
    s.ROOTPATH = root.path();
    s.SAVETOTRAN_FOLDER = s.WKDWNLD_PATH = root.path() + "/Pictures/";
    return s;
  }
};

}  // namespace lv::test
