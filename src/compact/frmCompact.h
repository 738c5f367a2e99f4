// The window of the compact and repair wizard.
#pragma once

#include "forms/form.h"

namespace orv::compact {

class FrmCompact final : public forms::Form {
  public:
    FrmCompact();
};

// The process's one frmCompact.
FrmCompact& frmCompact();

}  // namespace orv::compact
