// The window of the setup wizard.
#pragma once

#include "forms/form.h"

namespace orv::setup {

class FrmSetup final : public forms::Form {
  public:
    FrmSetup();
};

// The process's one frmSetup.
FrmSetup& frmSetup();

}  // namespace orv::setup
