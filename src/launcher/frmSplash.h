// The splash window of the launcher.
#pragma once

#include "forms/form.h"

namespace orv::launcher {

class FrmSplash final : public forms::Form {
  public:
    FrmSplash();
};

// The process's one frmSplash.
FrmSplash& frmSplash();

}  // namespace orv::launcher
