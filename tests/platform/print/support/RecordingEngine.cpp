#include "RecordingEngine.h"

#include <QImage>
#include <QWidget>

namespace vyxtest {

namespace {

QString owner(QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("-");
}

bool isDeclaration(const QString &call)
{
    return call.startsWith(QLatin1String("declare")) || call.startsWith(QLatin1String("clear"));
}

} // namespace

QStringList RecordingEngine::jobCalls() const
{
    QStringList out;
    for (const QString &c : calls) {
        if (!isDeclaration(c))
            out.append(c);
    }
    return out;
}

QStringList RecordingEngine::declarations() const
{
    QStringList out;
    for (const QString &c : calls) {
        if (isDeclaration(c))
            out.append(c);
    }
    return out;
}

int RecordingEngine::answer(const QString &operation, const QString &call)
{
    calls.append(call);
    QList<int> &queue = results[operation];
    return queue.isEmpty() ? 0 : queue.takeFirst();
}

void RecordingEngine::clearVariables()
{
    calls.append(QStringLiteral("clearVariables()"));
}

void RecordingEngine::clearFields()
{
    calls.append(QStringLiteral("clearFields()"));
}

int RecordingEngine::declareVariable(const QString &name, const QString &contents, int type)
{
    return answer(QStringLiteral("declareVariable"),
                  QStringLiteral("declareVariable(%1, %2, 0x%3)").arg(name, contents).arg(type, 8, 16, QLatin1Char('0')));
}

int RecordingEngine::declareField(const QString &name, const QString &contents, int type)
{
    return answer(QStringLiteral("declareField"),
                  QStringLiteral("declareField(%1, %2, 0x%3)").arg(name, contents).arg(type, 8, 16, QLatin1Char('0')));
}

int RecordingEngine::declarePicture(const QString &name, const QImage &image)
{
    return answer(QStringLiteral("declarePicture"),
                  QStringLiteral("declarePicture(%1, %2)").arg(name, image.isNull() ? QStringLiteral("null")
                                                                                  : QStringLiteral("image")));
}

int RecordingEngine::openDesigner(QWidget *o, const QString &title, int kind, const QString &path)
{
    return answer(QStringLiteral("openDesigner"),
                  QStringLiteral("openDesigner(%1, %2, %3, %4)").arg(owner(o), title).arg(kind).arg(path));
}

int RecordingEngine::setTemplatePrinter(int kind, const QString &path, const QString &printer)
{
    return answer(QStringLiteral("setTemplatePrinter"),
                  QStringLiteral("setTemplatePrinter(%1, %2, %3)").arg(kind).arg(path, printer));
}

int RecordingEngine::startJob(int kind, const QString &path, int mode)
{
    return answer(QStringLiteral("startJob"), QStringLiteral("startJob(%1, %2, %3)").arg(kind).arg(path).arg(mode));
}

int RecordingEngine::startJobWithBox(int kind, const QString &path, int mode, int boxKind, QWidget *o,
                                     const QString &title)
{
    return answer(QStringLiteral("startJobWithBox"),
                  QStringLiteral("startJobWithBox(%1, %2, %3, %4, %5, %6)")
                      .arg(kind)
                      .arg(path)
                      .arg(mode)
                      .arg(boxKind)
                      .arg(owner(o), title));
}

int RecordingEngine::chooseOutput(QWidget *o, const QString &prompt)
{
    return answer(QStringLiteral("chooseOutput"), QStringLiteral("chooseOutput(%1, %2)").arg(owner(o), prompt));
}

int RecordingEngine::setExportOption(int extensionKind, const QString &module, const QString &key,
                                     const QString &value)
{
    return answer(QStringLiteral("setExportOption"),
                  QStringLiteral("setExportOption(%1, %2, %3, %4)").arg(extensionKind).arg(module, key, value));
}

int RecordingEngine::setJobOptionText(int option, const QString &value)
{
    return answer(QStringLiteral("setJobOptionText"),
                  QStringLiteral("setJobOptionText(%1, %2)").arg(option).arg(value));
}

int RecordingEngine::getJobOption(int option)
{
    calls.append(QStringLiteral("getJobOption(%1)").arg(option));
    QList<int> &queue = results[QStringLiteral("getJobOption")];
    return queue.isEmpty() ? destination : queue.takeFirst();
}

int RecordingEngine::printPage()
{
    return answer(QStringLiteral("printPage"), QStringLiteral("printPage()"));
}

int RecordingEngine::printLine()
{
    return answer(QStringLiteral("printLine"), QStringLiteral("printLine()"));
}

int RecordingEngine::setProgressText(const QString &text, int percent)
{
    return answer(QStringLiteral("setProgressText"), QStringLiteral("setProgressText(%1, %2)").arg(text).arg(percent));
}

int RecordingEngine::abortJob()
{
    return answer(QStringLiteral("abortJob"), QStringLiteral("abortJob()"));
}

int RecordingEngine::endJob(int pageCount)
{
    return answer(QStringLiteral("endJob"), QStringLiteral("endJob(%1)").arg(pageCount));
}

int RecordingEngine::showPreview(const QString &path, const QString &folder, QWidget *o)
{
    return answer(QStringLiteral("showPreview"), QStringLiteral("showPreview(%1, %2, %3)").arg(path, folder, owner(o)));
}

int RecordingEngine::deletePreview(const QString &path, const QString &folder)
{
    return answer(QStringLiteral("deletePreview"), QStringLiteral("deletePreview(%1, %2)").arg(path, folder));
}

void RecordingEngine::setEngineSwitch(bool on)
{
    m_switch = on;
    calls.append(QStringLiteral("setEngineSwitch(%1)").arg(on));
}

QString RecordingEngine::declared(const QString &name, bool field) const
{
    const QString prefix = (field ? QStringLiteral("declareField(") : QStringLiteral("declareVariable(")) + name
                           + QStringLiteral(", ");
    QString found;
    bool any = false;
    // What the engine holds: the declarations since the last clear of the name space.
    const qsizetype cleared =
        calls.lastIndexOf(field ? QStringLiteral("clearFields()") : QStringLiteral("clearVariables()"));
    for (const QString &call : calls.mid(cleared + 1)) {
        if (!call.startsWith(prefix))
            continue;
        // "declareVariable(name, contents, 0x10000000)": the contents may hold commas.
        const qsizetype typeAt = call.lastIndexOf(QStringLiteral(", 0x"));
        found = call.mid(prefix.size(), typeAt - prefix.size());
        any = true;
    }
    if (!any)
        return QStringLiteral("<nicht deklariert>");
    return found;
}

} // namespace vyxtest
