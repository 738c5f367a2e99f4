// The splash window of the launcher: borderless, in the shape of its picture.
//
// In a normal launch its first activation does the launch: the environment checks, the
// refresh of the local front end after a compaction, the start of Microsoft Access, and
// the shutdown timer that unloads the window 5000 ms later. In the hold splash it only
// shows its picture until it is clicked or the application loses activation. A failure
// of any kind in the first activation is told in a "Fatal Error" box and unloads the
// window, so that nothing is left to keep the process alive.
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
    // The process's window objects end after the platform: a picture still held then is
    // left to the end of the process, not given back through the platform.
    ~FrmSplash() override { (void)picture_.release(); }
    FrmSplash(const FrmSplash&) = delete;
    FrmSplash& operator=(const FrmSplash&) = delete;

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

    bool activated_ = false;  // set at the first activation, never cleared
    // The splash picture, loaded with the window and deleted when it unloads.
    platform::UniqueGdiObject picture_;
};

// The process's one frmSplash.
FrmSplash& frmSplash();

}  // namespace orv::launcher
