#include "compact/frmCompact.h"

#include "compact/compact_database.h"
#include "compact/compact_messages.h"
#include "compact/database_list.h"
#include "compact/last_compacted.h"
#include "compact/progress_bar.h"
#include "compact/restore_points.h"
#include "forms/failure.h"
#include "forms/instances.h"
#include "forms/runtime.h"
#include "forms/wait.h"
#include "launcher/database_lock.h"
#include "launcher/frmSplash.h"
#include "launcher/message_boxes.h"
#include "launcher/run_state.h"
#include "launcher/settings_dates.h"
#include "launcher/settings_keys.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/dates.h"
#include "platform/error.h"
#include "platform/resources.h"
#include "services/modZYVAPI.h"

namespace orv::compact {

namespace {

constexpr uint32_t kStepPauseMs = 500;
constexpr int32_t kBarMarginPixels = 4;

forms::FormDesign compactDesign() {
    forms::FormDesign design;
    design.caption = std::string(kWizardCaption);
    design.borderStyle = platform::BorderStyle::FixedDialog;
    design.scaleWidth = 7470;
    design.scaleHeight = 5400;
    design.centred = true;
    design.iconResource = std::string(platform::res::kAppIcon);
    return design;
}

// Sets a flag for as long as it lives.
class Running {
  public:
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    bool& flag_;
};

}  // namespace

FrmCompact::FrmCompact() : Form("frmCompact", compactDesign()) {}

FrmCompact::~FrmCompact() {
    (void)banner_.release();
    (void)page_.release();
    (void)buttonFace_.release();
}

void FrmCompact::Form_Load() {
    try {
        setCaption(std::string(kWizardCaption));
        loadPictures();
        boxProgress.Move({boxProgressBG.Left(), boxProgressBG.Top(), 0, boxProgressBG.Height()});
        showWelcomePage();
        lblTitleComplete.setCaption(welcomeTitle());
        lblDescriptionComplete.setCaption(welcomeDescription());
        m_DatabaseFiles = ListDatabaseFiles(launcher::ServerFolder);
    } catch (...) {
        launcher::showCriticalBox(forms::caughtFailure().description, kFatalErrorTitle);
        Unload();
    }
}

void FrmCompact::Form_Unload(bool& cancel) {
    if (running_) {
        cancel = true;
        return;
    }
    releasePictures();
}

void FrmCompact::cmdRun_Click() {
    if (running_) {
        return;
    }
    const OptText backEnd = winGetINISetting(launcher::clientSettingsFile(), launcher::ini::kClient,
                                             launcher::ini::kBEDatabase);
    const std::string backEndPath =
        launcher::joinPath(launcher::ServerFolder, winGetBaseFileName(backEnd, false).str());
    if (launcher::IsDatabaseInUse(backEndPath)) {
        launcher::showCriticalBox(applicationInUse(), kDatabaseCompactionTitle);
        return;
    }
    if (m_DatabaseFiles.empty()) {
        showFinishPage(noDatabaseDescription(launcher::ServerFolder));
        return;
    }
    const Running guard(running_);
    try {
        run();
    } catch (...) {
        const forms::FailureReport failure = forms::caughtFailure();
        showFinishPage(runErrorDescription(failure.number, failure.description));
    }
}

void FrmCompact::run() {
    showWorkingPage();
    forms::pauseProcessingMessages(kStepPauseMs);
    forms::Screen().setMousePointer(forms::mousePointer::kHourglass);

    SetProgress(5);
    setStep("Creating restore point");
    forms::pauseProcessingMessages(kStepPauseMs);
    const std::string restorePoint =
        CreateRestorePoint(launcher::ServerFolder, platform::clock().now());

    const CompactionOutcome outcome =
        CompactDatabases(launcher::ServerFolder, m_DatabaseFiles,
                         CompactionReporter{[this](int32_t percent) { SetProgress(percent); },
                                            [this](const std::string& step) { setStep(step); }});

    SetProgress(90);
    setStep("Finalising compaction");
    forms::pauseProcessingMessages(kStepPauseMs);

    std::string description;
    if (!outcome.allCompacted()) {
        description = failureDescription(outcome.failed, outcome.notCompacted, restorePoint);
    } else {
        const bool recorded =
            winSetINISetting(launcher::serverSettingsFile(), launcher::ini::kServer,
                             launcher::ini::kLastCompacted, LastCompactedText(launcher::today()));
        if (recorded) {
            RemoveOldRestorePoints(launcher::ServerFolder, kRestorePointsKept);
            description = successDescription();
        } else {
            description = dateNotRecordedDescription(launcher::serverSettingsFile());
        }
    }

    SetProgress(100);
    setStep("Complete");
    forms::pauseProcessingMessages(kStepPauseMs);
    showFinishPage(description);
}

void FrmCompact::cmdCancel_Click() {
    if (running_) {
        return;
    }
    Hide();
    if (launcher::LaunchMode != launcher::mode::kCompact) {
        launcher::frmSplash().Show();
    }
    Unload();
}

void FrmCompact::SetProgress(int32_t Percent) {
    const int32_t margin = winPixelsToTwips(kBarMarginPixels, platform::caps::kLogPixelsX, hWnd());
    const int32_t width = ProgressBarWidth(boxProgressBG.Width(), margin, Percent);
    if (boxProgress.Width() != width) {
        boxProgress.setWidth(width);
    }
}

void FrmCompact::setStep(const std::string& text) {
    lblProgress.setCaption(text);
}

void FrmCompact::showWelcomePage() {
    imgSetupComplete.setVisible(true);
    imgSetup.setVisible(false);
    lblTask.setVisible(true);
    lblProgress.setVisible(true);
    boxProgress.setVisible(false);
    boxProgressBG.setVisible(false);
    cmdRun.setCaption("Compact");
    cmdRun.setEnabled(true);
    cmdRun.setVisible(true);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setEnabled(true);
}

void FrmCompact::showWorkingPage() {
    imgSetupComplete.setVisible(false);
    imgSetup.setVisible(true);
    lblTask.setVisible(true);
    lblProgress.setVisible(true);
    boxProgress.setVisible(true);
    boxProgressBG.setVisible(true);
    cmdRun.setEnabled(false);
    cmdCancel.setEnabled(false);
}

void FrmCompact::showFinishPage(const std::string& description) {
    forms::Screen().setMousePointer(forms::mousePointer::kDefault);
    imgSetupComplete.setVisible(true);
    imgSetup.setVisible(false);
    lblTask.setVisible(true);
    lblProgress.setVisible(true);
    boxProgress.setVisible(false);
    boxProgressBG.setVisible(false);
    cmdRun.setEnabled(false);
    cmdRun.setVisible(false);
    cmdCancel.setCaption("Finish");
    cmdCancel.setEnabled(true);
    lblTitleComplete.setCaption(finishTitle());
    lblDescriptionComplete.setCaption(description);
}

void FrmCompact::loadPictures() {
    platform::Gdi& gdi = platform::gdi();
    banner_.reset(gdi.loadBitmapResource(platform::res::kBanner));
    page_.reset(gdi.loadBitmapResource(platform::res::kPage));
    buttonFace_.reset(gdi.loadBitmapResource(platform::res::kButtonFace));
    imgSetup.setPicture(banner_.get());
    imgSetupComplete.setPicture(page_.get());
    cmdRun.setPicture(buttonFace_.get());
    cmdCancel.setPicture(buttonFace_.get());
}

// The controls let go of the pictures before they are freed.
void FrmCompact::releasePictures() {
    imgSetup.setPicture({});
    imgSetupComplete.setPicture({});
    cmdRun.setPicture({});
    cmdCancel.setPicture({});
    banner_.reset();
    page_.reset();
    buttonFace_.reset();
}

FrmCompact& frmCompact() {
    return forms::formInstance<FrmCompact>();
}

}  // namespace orv::compact
