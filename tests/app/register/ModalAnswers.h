#pragma once

#include <QApplication>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>

namespace registertest {

// Answers the modal windows of a payment by their object names while the object lives: each
// time a window named in the table is the active modal one, its answer runs (and is expected
// to close it) and the name is written down in shown. Windows not in the table are left alone.
class ModalAnswers
{
public:
    using Answer = std::function<void(QWidget *dialog)>;

    ModalAnswers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }

    void set(const QString &name, Answer answer) { m_answers[name] = std::move(answer); }

    QStringList shown;

private:
    void poll()
    {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog == m_answering)
            return;
        const auto it = m_answers.find(dialog->objectName());
        if (it == m_answers.end())
            return;
        shown << dialog->objectName();
        m_answering = dialog;
        it->second(dialog);
        m_answering = nullptr;
    }

    QTimer m_timer;
    std::map<QString, Answer> m_answers;
    QWidget *m_answering = nullptr;
};

} // namespace registertest
