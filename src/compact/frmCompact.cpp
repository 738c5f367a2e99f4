#include "compact/frmCompact.h"

#include "forms/instances.h"

namespace orv::compact {

FrmCompact::FrmCompact() : Form("frmCompact", forms::FormDesign{}) {}

FrmCompact& frmCompact() {
    return forms::formInstance<FrmCompact>();
}

}  // namespace orv::compact
