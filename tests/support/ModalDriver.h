#pragma once
// Drives modal dialogs and boxes from a timer while the code under test sits
// in their nested event loop.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

struct BoxSeen {
    QString objectName;
    QString title;
    QString text;
    int icon = -1;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
};

class ModalDriver : public QObject {
    Q_OBJECT
public:
    ModalDriver();
    ~ModalDriver() override;

    // Waits for a modal widget with this object name, then runs act on it.
    void expect(const QString& objectName, std::function<void(QWidget*)> act);

    // Typical steps.
    void typeFileName(const QString& dialogName, const QString& path);
    void cancelDialog(const QString& dialogName);
    // Records the box into seen, then clicks the button with this caption.
    void answerBox(const QString& boxName, const QString& button, BoxSeen* seen = nullptr);
    void pressEscape(const QString& boxName, BoxSeen* seen = nullptr);

    bool done() const { return steps_.empty(); }
    // Whatever was still expected when the watchdog gave up.
    const QStringList& missed() const { return missed_; }

    static BoxSeen describe(QWidget* box);

private:
    struct Step {
        QString objectName;
        std::function<void(QWidget*)> act;
    };
    void poll();
    void giveUp();

    std::deque<Step> steps_;
    QTimer timer_;
    QTimer watchdog_;
    QPointer<QWidget> lastActedOn_;
    QPointer<QWidget> waitingFor_;
    QElapsedTimer activationWait_;
    QStringList missed_;
};
