#include "launcher/frmSplash.h"

#include "forms/instances.h"

namespace orv::launcher {

FrmSplash::FrmSplash() : Form("frmSplash", forms::FormDesign{}) {}

FrmSplash& frmSplash() {
    return forms::formInstance<FrmSplash>();
}

}  // namespace orv::launcher
