#pragma once

#include <ReportEngine.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vyxtest {

// A report engine that records every call as one line of text ("startJob(2, /a/b.lst, 256)")
// and answers from a script, for testing the order of calls a print routine makes.
// Unscripted calls answer 0; getJobOption answers destination (1 unless set).
class RecordingEngine final : public print::ReportEngine
{
public:
    QStringList calls;
    // The next results of an operation by name ("startJob", "printLine", ...), used in order;
    // when used up, the operation answers 0.
    QHash<QString, QList<int>> results;
    int destination = 1;
    // What lastError() tells.
    QString error;

    void script(const QString &operation, QList<int> answers) { results[operation] = std::move(answers); }
    // The calls without declarations, for checking the job's frame.
    QStringList jobCalls() const;
    // The calls that declare, with their contents.
    QStringList declarations() const;
    // What the engine holds under a name: the contents of the last declaration of the variable
    // or field since the last clear ("Firmendaten.Telefon" -> "Tel. 0561 12345"), or
    // "<nicht deklariert>".
    QString declared(const QString &name, bool field = false) const;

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
    bool engineSwitch() const override { return m_switch; }
    QString lastError() const override { return error; }

private:
    int answer(const QString &operation, const QString &call);
    bool m_switch = false;
};

} // namespace vyxtest
