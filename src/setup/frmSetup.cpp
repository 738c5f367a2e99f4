#include "setup/frmSetup.h"

#include "forms/instances.h"

namespace orv::setup {

FrmSetup::FrmSetup() : Form("frmSetup", forms::FormDesign{}) {}

FrmSetup& frmSetup() {
    return forms::formInstance<FrmSetup>();
}

}  // namespace orv::setup
