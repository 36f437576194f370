#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The string list editor behind a text-list row: one line per string, the line count above.
// On OK the lines go to the bound strings; with auto update every change goes there at once.
class TSLEditorForm : public QDialog
{
    Q_OBJECT

public:
    TSLEditorForm(QWidget *parent, QStringList &strings, bool autoUpdate);

    // "1 line", otherwise the number and " lines".
    static QString LineCountText(int count);
    static QStringList linesOf(const QString &text);
    QPlainTextEdit *memo() const { return m_memo; }
    // Called after each change written at once (auto update): the owner reports it.
    void setAutoUpdateHandler(std::function<void()> handler) { m_autoUpdated = std::move(handler); }

    void accept() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void memoChanged();

    QStringList &m_strings;
    bool m_autoUpdate;
    std::function<void()> m_autoUpdated;
    QGroupBox *m_box;
    QLabel *m_count;
    QPlainTextEdit *m_memo;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
