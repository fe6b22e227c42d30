#pragma once

#include "ReportEngine.h"
#include "platform_print_export.h"

#include <SmtpSettings.h>

#include <functional>
#include <memory>
#include <optional>

namespace print {

struct Declarations;

// The report engine: one instance per owner window (the device library's hidden form, the
// main window). Declarations, the running job and the previews belong to the instance.
// Output leaves at endJob: to the printer (through the printer backend), as a PDF file
// (optionally mailed), or kept as preview pages in the engine's temporary folder until
// deletePreview. Messages go through the dialog seam of platform/ui, windows through
// EngineDialogs.
class PLATFORM_PRINT_EXPORT Engine final : public ReportEngine
{
public:
    // window: the owner of the engine's windows when a call passes none.
    explicit Engine(QWidget *window = nullptr);
    ~Engine() override;
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    void clearVariables() override;
    void clearFields() override;
    int declareVariable(const QString &name, const QString &contents, int type) override;
    int declareField(const QString &name, const QString &contents, int type) override;
    int declarePicture(const QString &name, const QImage &image) override;
    int openDesigner(QWidget *owner, const QString &title, int kind, const QString &path) override;
    int setTemplatePrinter(int kind, const QString &path, const QString &printer) override;
    int startJob(int kind, const QString &path, int mode) override;
    int startJobWithBox(int kind, const QString &path, int mode, int boxKind, QWidget *owner,
                        const QString &title) override;
    int chooseOutput(QWidget *owner, const QString &prompt) override;
    int setExportOption(int extensionKind, const QString &module, const QString &key,
                        const QString &value) override;
    int setJobOptionText(int option, const QString &value) override;
    int getJobOption(int option) override;
    int printPage() override;
    int printLine() override;
    int setProgressText(const QString &text, int percent) override;
    int abortJob() override;
    int endJob(int pageCount) override;
    int showPreview(const QString &path, const QString &folder, QWidget *owner) override;
    int deletePreview(const QString &path, const QString &folder) override;
    void setEngineSwitch(bool on) override;
    bool engineSwitch() const override;
    QString lastError() const override;

    // The mail account for "Export.SendAsMail"; nothing or an account without server hands
    // the mail to the desktop's mail program instead.
    using MailSettingsProvider = std::function<std::optional<mail::SmtpSettings>()>;
    void setMailSettingsProvider(MailSettingsProvider provider);

    // The declared names, as the designer shows them.
    const Declarations &declarations() const;
    // This instance's own folder for preview pages; removed with the instance.
    QString temporaryFolder() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The parent folder of every engine instance's temporary folder.
PLATFORM_PRINT_EXPORT QString EngineTemporaryRoot();

} // namespace print
