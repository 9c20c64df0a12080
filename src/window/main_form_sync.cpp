// Calendar sync from the window: the day menu's "Calendar sync…" and its dialog, and the syncs in
// the background after every change of a mark and once after start-up, each a run of
// `varnok-duty sync` (TSyncRunner).

#include "main_form.h"
#include "sync_dialog.h"
#include "sync_runner.h"

namespace {

std::filesystem::path Utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace

void TMainForm::EnsureSyncRunner() {
    if (syncRunner_ != nullptr)
        return;
    syncRunner_ = new TSyncRunner(TSyncRunner::FindProgram(), settingsBase_,
                                  SyncFilesBeside(Utf8Path(state_.IniFileName)), this);
    connect(syncRunner_, &TSyncRunner::finished, this, &TMainForm::SyncFinished);
}

void TMainForm::SyncInBackground() {
    EnsureSyncRunner();
    syncRunner_->SyncInBackground();
}

void TMainForm::miCalendarSyncClick() {
    EnsureSyncRunner();
    if (dlgCalendarSync == nullptr)
        dlgCalendarSync = new TSyncDialog(this, *syncRunner_, state_.AppFormatSettings.Locale);
    else if (!dlgCalendarSync->isVisible())
        dlgCalendarSync->Load();
    dlgCalendarSync->show();
    dlgCalendarSync->raise();
    dlgCalendarSync->activateWindow();
}

void TMainForm::SyncFinished(bool succeeded, const QString& message, bool background) {
    if (!background)
        return;
    // Offline is normal for a laptop: a failure is told once, quietly, and the next change or start
    // tries again.
    if (succeeded) {
        syncFailing_ = false;
        if (!syncNote_.isEmpty()) {
            syncNote_.clear();
            PaintStatusMark();
        }
        return;
    }
    if (syncFailing_)
        return;
    syncFailing_ = true;
    // The status line has room for the fact; why is in its tooltip and in the dialog.
    syncNote_ = QStringLiteral("Calendar sync failed");
    lblStatus->setToolTip(syncNote_ + QStringLiteral(": ") + message);
    PaintStatusMark();
}
