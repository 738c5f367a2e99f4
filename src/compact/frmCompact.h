// The window of the compact and repair wizard: a welcome page, a working page and a
// finish page. One click on Compact runs the whole maintenance run: it refuses while
// the back end is in use, takes a restore point of the server folder, compacts and
// verifies each database of the server folder through Microsoft Access, records the
// date of a fully successful run in the server's Settings.ini and prunes the restore
// points to the newest five. Finish closes the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "platform/gdi_handles.h"

namespace orv::compact {

class FrmCompact final : public forms::Form {
  public:
    FrmCompact();
    // The window object lives as long as the process: pictures it still holds then go
    // with the process, without a call to the platform.
    ~FrmCompact() override;

    // Moves the progress bar to a whole percentage (clamped to 0 to 100); it stops
    // 4 pixels short of the band's right end.
    void SetProgress(int32_t Percent);

    forms::CommandButton cmdRun{
        *this, "cmdRun", {.bounds = {4310, 4850, 1400, 375}, .caption = "Run Orvane"}, [this] {
            cmdRun_Click();
        }};
    forms::CommandButton cmdCancel{
        *this, "cmdCancel", {.bounds = {5860, 4850, 1400, 375}, .caption = "Cancel"}, [this] {
            cmdCancel_Click();
        }};
    forms::PictureBox imgSetup{*this, "imgSetup", {.bounds = {0, 0, 7470, 900}}};
    forms::Label lblTitle{*this,
                          "lblTitle",
                          {.container = &imgSetup,
                           .bounds = {360, 150, 6135, 255},
                           .caption = "Compacting Database",
                           .font = platform::FontSpec{"MS Sans Serif", 8.25, true},
                           .transparent = true}};
    forms::Label lblDescription{
        *this,
        "lblDescription",
        {.container = &imgSetup,
         .bounds = {585, 390, 5535, 255},
         .caption = "Please wait while the Compact And Repair Wizard compacts your database.",
         .transparent = true}};
    forms::Label lblProgress{*this, "lblProgress", {.bounds = {590, 1380, 6500, 800}}};
    forms::Label lblTask{
        *this, "lblTask", {.bounds = {590, 1120, 6500, 255}, .caption = "Compacting database..."}};
    forms::PictureBox imgSetupComplete{*this, "imgSetupComplete", {.bounds = {0, 0, 7470, 4640}}};
    forms::Label lblTitleComplete{*this,
                                  "lblTitleComplete",
                                  {.container = &imgSetupComplete,
                                   .bounds = {2700, 240, 4455, 650},
                                   .caption = "Completed the Compact And Repair Wizard",
                                   .font = platform::FontSpec{"Tahoma", 12, true},
                                   .transparent = true}};
    forms::Label lblDescriptionComplete{
        *this,
        "lblDescriptionComplete",
        {.container = &imgSetupComplete, .bounds = {2700, 1200, 4335, 2700}, .transparent = true}};
    forms::Shape boxProgressBG{*this,
                               "boxProgressBG",
                               {.bounds = {0, 4485, 7500, 160},
                                .filled = true,
                                .fillColour = platform::rgb(255, 255, 255),
                                .borderColour = platform::rgb(186, 109, 16)}};
    forms::Shape boxProgress{*this,
                             "boxProgress",
                             {.bounds = {0, 4485, 0, 160},
                              .filled = true,
                              .fillColour = platform::rgb(230, 139, 44),
                              .borderColour = platform::rgb(230, 139, 44)}};
    forms::Line Line1{*this,
                      "Line1",
                      {.x1 = 0,
                       .y1 = 4630,
                       .x2 = 7560,
                       .y2 = 4630,
                       .colour = platform::syscolour::kButtonShadow}};
    forms::Line Line2{*this, "Line2", {.x1 = 0, .y1 = 0, .x2 = 7440, .y2 = 0}};

    // The names of the database files of the server folder, listed when the window loads.
    std::vector<std::string> m_DatabaseFiles;

  protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

  private:
    void cmdRun_Click();
    void cmdCancel_Click();

    void run();
    void showWelcomePage();
    void showWorkingPage();
    void showFinishPage(const std::string& description);
    void setStep(const std::string& text);
    void loadPictures();
    void releasePictures();

    bool running_ = false;  // a run is in progress: the window refuses to close
    // The pictures of the controls, for as long as the window is loaded.
    platform::UniqueGdiObject banner_;
    platform::UniqueGdiObject page_;
    platform::UniqueGdiObject buttonFace_;
};

// The process's one frmCompact.
FrmCompact& frmCompact();

}  // namespace orv::compact
