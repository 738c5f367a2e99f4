// The window of the setup wizard: one window whose pages (welcome, working, finish or
// failure) replace one another in the same place. The page is kept in the controls
// themselves (captions, visibility, enabled state); the caption of cmdRun selects what a
// click on it does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/controls.h"
#include "forms/form.h"
#include "platform/constants.h"
#include "platform/gdi.h"
#include "setup/install_client.h"

namespace orv::setup {

class FrmSetup final : public forms::Form, private InstallWindow {
  public:
    FrmSetup();

    // The band and fill of the progress bar, in twips: the fill is 4 pixels short of the
    // band's end at 100.
    void SetProgress(int32_t Percent) override;
    // The per-user client folder that the window installs into; set at each load.
    const std::string& InstallFolder() const { return m_InstallFolder; }

    // The controls, in creation order: the two picture boxes with their labels, the
    // labels and shapes of the window's own surface, then the buttons (cmdRun first in
    // the tab order).
    forms::PictureBox imgSetup;
    forms::Label lblTitle;
    forms::Label lblDescription;
    forms::PictureBox imgSetupComplete;
    forms::Label lblTitleComplete;
    forms::Label lblDescriptionComplete;
    forms::Label lblTask;
    forms::Label lblProgress;
    forms::Shape boxProgressBG;
    forms::Shape boxProgress;
    forms::Line Line1;
    forms::CommandButton cmdRun;
    forms::CommandButton cmdCancel;

  protected:
    void Form_Load() override;
    // Refused while the install runs: the window must outlive it.
    void Form_Unload(bool& cancel) override;

  private:
    void cmdRun_Click();
    void cmdCancel_Click();
    void installAction();
    void runAction();

    // The pages.
    void showPanel(std::string_view title, std::string_view description);
    void showWorkingPage();
    void showFinishPage();
    void showFailurePage();

    void loadPictures();
    void releasePictures();

    // What the installation uses of the window.
    bool InstallClient();
    void setProgressCaption(std::string_view caption) override;
    const std::string& installFolder() const override { return m_InstallFolder; }

    std::string m_InstallFolder;
    bool m_Installing = false;
    // The pictures of the two panels, loaded while the window is loaded; not freed at
    // the object's end (the window layer's objects never touch the platform then).
    platform::BitmapHandle banner_{};
    platform::BitmapHandle page_{};
};

// The process's one frmSetup.
FrmSetup& frmSetup();

}  // namespace orv::setup
