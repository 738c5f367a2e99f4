// The splash window of the launcher: borderless, in the shape of its picture.
//
// In a normal launch its first activation does the launch: the environment checks, the
// refresh of the local front end after a compaction, the start of Microsoft Access, and
// the shutdown timer that unloads the window 5000 ms later. In the hold splash it only
// shows its picture until it is clicked or the application loses activation.
#pragma once

#include <cstdint>

#include "forms/controls.h"
#include "forms/form.h"
#include "platform/gdi_handles.h"

namespace orv::launcher {

// How long the splash stays after Microsoft Access was started.
inline constexpr int32_t kShutdownDelayMs = 5000;

class FrmSplash final : public forms::Form {
  public:
    FrmSplash();

    // Whether a compact and repair run is due (see compact_schedule.h); a run-time error
    // is shown in a "Fatal Error" box and gives false.
    bool IsCompactScheduled();

    forms::PictureBox picSplash;
    forms::Timer tmrShutdown;

  protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

  private:
    void picSplash_Click();
    void tmrShutdown_Timer();
    void launch();

    bool activated_ = false;             // set at the first activation, never cleared
    platform::UniqueGdiObject picture_;  // the splash picture, while the window is loaded
};

// The process's one frmSplash.
FrmSplash& frmSplash();

}  // namespace orv::launcher
