#include "setup/frmSetup.h"

#include <algorithm>
#include <cmath>

#include "forms/failure.h"
#include "forms/instances.h"
#include "launcher/message_boxes.h"
#include "launcher/product.h"
#include "launcher/run_state.h"
#include "launcher/settings_keys.h"
#include "platform/context.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "services/modZYVAPI.h"
#include "setup/setup_texts.h"

namespace orv::setup {

namespace {

using platform::rgb;

forms::FormDesign setupDesign() {
    forms::FormDesign design;
    design.borderStyle = platform::BorderStyle::FixedDialog;
    design.scaleWidth = 7470;
    design.scaleHeight = 5400;
    design.centred = true;
    design.iconResource = std::string(platform::res::kAppIcon);
    return design;
}

const platform::FontSpec kBoldFont{"MS Sans Serif", 8.25, true};
const platform::FontSpec kPageTitleFont{"Tahoma", 12, true};
constexpr platform::Colour kBandBorder = rgb(186, 109, 16);
constexpr platform::Colour kFill = rgb(230, 139, 44);
constexpr int32_t kMarginPixels = 4;

// Marks the install as running for as long as it runs, however it ends.
class InstallingScope {
  public:
    explicit InstallingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~InstallingScope() { flag_ = false; }
    InstallingScope(const InstallingScope&) = delete;
    InstallingScope& operator=(const InstallingScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

FrmSetup::FrmSetup()
    : Form("frmSetup", setupDesign()),
      imgSetup(*this, "imgSetup", {.bounds = {0, 0, 7470, 900}}),
      lblTitle(*this, "lblTitle",
               {.container = &imgSetup,
                .bounds = {360, 150, 6135, 255},
                .caption = std::string(text::kInstallingTitle),
                .font = kBoldFont,
                .transparent = true}),
      lblDescription(*this, "lblDescription",
                     {.container = &imgSetup,
                      .bounds = {585, 390, 5535, 325},
                      .caption = std::string(text::kInstallingDescription),
                      .transparent = true}),
      imgSetupComplete(*this, "imgSetupComplete", {.bounds = {0, 0, 7470, 4635}}),
      lblTitleComplete(*this, "lblTitleComplete",
                       {.container = &imgSetupComplete,
                        .bounds = {2700, 240, 4455, 650},
                        .font = kPageTitleFont,
                        .foreColour = platform::syscolour::kWindowText,
                        .transparent = true}),
      lblDescriptionComplete(*this, "lblDescriptionComplete",
                             {.container = &imgSetupComplete,
                              .bounds = {2700, 1200, 4335, 2700},
                              .transparent = true}),
      lblTask(*this, "lblTask",
              {.bounds = {590, 1120, 6500, 255},
               .caption = std::string(text::kInstallingTask),
               .transparent = true}),
      lblProgress(*this, "lblProgress", {.bounds = {590, 1380, 6500, 325}, .transparent = true}),
      boxProgressBG(*this, "boxProgressBG",
                    {.bounds = {0, 4485, 7500, 160},
                     .filled = true,
                     .fillColour = rgb(255, 255, 255),
                     .borderColour = kBandBorder}),
      boxProgress(*this, "boxProgress",
                  {.bounds = {0, 4485, 0, 160},
                   .filled = true,
                   .fillColour = kFill,
                   .borderColour = kFill}),
      Line1(*this, "Line1",
            {.x1 = 0,
             .y1 = 4630,
             .x2 = 7560,
             .y2 = 4630,
             .colour = platform::syscolour::kButtonShadow}),
      cmdRun(*this, "cmdRun", {.bounds = {3585, 4845, 1755, 375}}, [this] { cmdRun_Click(); }),
      cmdCancel(*this, "cmdCancel", {.bounds = {5505, 4845, 1755, 375}},
                [this] { cmdCancel_Click(); }) {}

FrmSetup& frmSetup() {
    return forms::formInstance<FrmSetup>();
}

// ---- Loading and unloading ----------------------------------------------------------------

void FrmSetup::Form_Load() {
    try {
        setCaption(std::string(text::kWindowCaption));
        boxProgress.Move({boxProgressBG.Left(), boxProgressBG.Top(), 0, boxProgressBG.Height()});
        loadPictures();
        cmdCancel.setCaption(std::string(text::kCancel));
        cmdCancel.setEnabled(true);
        cmdRun.setCaption(std::string(text::kInstall));
        cmdRun.setEnabled(true);
        cmdRun.setVisible(true);
        showPanel(text::welcomeTitle(), text::welcomeDescription());
        m_InstallFolder = launcher::joinPath(winGetSpecialFolder(platform::csidl::kAppData),
                                             launcher::kProductFolderName);
        Show();
        if (launcher::LaunchMode == launcher::mode::kSetupInstallNow) {
            cmdRun_Click();
        }
    } catch (...) {
        launcher::showCriticalBox(forms::caughtFailure().description, text::kSetupError);
        Unload();
    }
}

void FrmSetup::Form_Unload(bool& cancel) {
    if (m_Installing) {
        cancel = true;
        return;
    }
    releasePictures();
}

void FrmSetup::loadPictures() {
    releasePictures();
    banner_ = platform::gdi().loadBitmapResource(platform::res::kBanner);
    page_ = platform::gdi().loadBitmapResource(platform::res::kPage);
    imgSetup.setPicture(banner_);
    imgSetupComplete.setPicture(page_);
}

void FrmSetup::releasePictures() {
    if (isLoaded()) {
        imgSetup.setPicture({});
        imgSetupComplete.setPicture({});
    }
    for (platform::BitmapHandle* picture : {&banner_, &page_}) {
        if (*picture) {
            (void)platform::gdi().deleteObject(*picture);
            *picture = {};
        }
    }
}

// ---- The pages ------------------------------------------------------------------------------

// The welcome, finish and failure pages: the panel over the working page's labels.
void FrmSetup::showPanel(std::string_view title, std::string_view description) {
    imgSetup.setVisible(false);
    lblTask.setVisible(true);
    lblProgress.setVisible(true);
    boxProgress.setVisible(false);
    boxProgressBG.setVisible(false);
    imgSetupComplete.setVisible(true);
    lblTitleComplete.setCaption(std::string(title));
    lblDescriptionComplete.setCaption(std::string(description));
}

void FrmSetup::showWorkingPage() {
    imgSetup.setVisible(true);
    lblTask.setVisible(true);
    lblProgress.setVisible(true);
    boxProgress.setVisible(true);
    boxProgressBG.setVisible(true);
    imgSetupComplete.setVisible(false);
}

void FrmSetup::showFinishPage() {
    cmdCancel.setCaption(std::string(text::kFinish));
    cmdCancel.setEnabled(true);
    cmdRun.setCaption(text::runCaption());
    cmdRun.setEnabled(true);
    showPanel(text::finishTitle(), text::finishDescription());
}

void FrmSetup::showFailurePage() {
    cmdCancel.setCaption(std::string(text::kFinish));
    cmdCancel.setEnabled(true);
    cmdRun.setVisible(false);
    showPanel(text::failureTitle(), text::failureDescription());
}

// ---- The buttons ----------------------------------------------------------------------------

void FrmSetup::cmdRun_Click() {
    const std::string& caption = cmdRun.Caption();
    if (caption == text::kInstall) {
        installAction();
    } else if (caption == text::runCaption()) {
        runAction();
    }
}

void FrmSetup::cmdCancel_Click() {
    Unload();
}

void FrmSetup::installAction() {
    if (m_Installing) {
        return;
    }
    cmdCancel.setEnabled(false);
    cmdRun.setEnabled(false);
    showWorkingPage();
    bool ok = false;
    {
        InstallingScope installing(m_Installing);
        ok = InstallClient();
    }
    if (ok) {
        showFinishPage();
    } else {
        showFailurePage();
    }
}

// Starts the installed client, which runs as the launcher, and ends the wizard whether
// or not the start succeeded (the shell's box has told a failure).
void FrmSetup::runAction() {
    const std::string beside = launcher::settingsFileIn(platform::system().programFolder());
    const OptText feApplication =
        winGetINISetting(beside, launcher::ini::kClient, launcher::ini::kFEApplication);
    (void)winOpenFile(launcher::joinPath(m_InstallFolder, feApplication.str()), "",
                      platform::sw::kShow, false);
    Unload();
}

// ---- Progress -------------------------------------------------------------------------------

void FrmSetup::SetProgress(int32_t Percent) {
    const int32_t percent = std::clamp(Percent, 0, 100);
    const int32_t margin = winPixelsToTwips(kMarginPixels, platform::caps::kLogPixelsX, hWnd());
    // Halves go to the even neighbour (the default rounding mode).
    const double exact = static_cast<double>(boxProgressBG.Width() - margin) * percent / 100.0;
    const auto width = static_cast<int32_t>(std::nearbyint(exact));
    if (boxProgress.Width() != width) {
        boxProgress.setWidth(width);
    }
}

bool FrmSetup::InstallClient() {
    return setup::InstallClient(*this);
}

void FrmSetup::setProgressCaption(std::string_view caption) {
    lblProgress.setCaption(std::string(caption));
}

}  // namespace orv::setup
