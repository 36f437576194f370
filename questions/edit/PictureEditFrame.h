#pragma once

#include "ImageEditState.h"

#include <QFrame>
#include <QList>

#include <memory>

class ImageView32;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;

// The picture part of the Question page of the picture questions: the tool palette (pointer,
// the kind's drawing tools, zoom, "Same Size"), the picture view with its popup menu and the
// editing state under them. The three edit frames differ only in their tools.
class TPictureEditFrame : public QFrame
{
    Q_OBJECT

public:
    struct Tool
    {
        QString caption;
        int tag = 0;
    };

    ~TPictureEditFrame() override;

    ImageEditState &State() const { return *m_state; }
    ImageView32 *ScrollView() const { return m_scrollView; }
    QToolBar *tblToolPalette() const { return m_palette; }
    QAction *tbDefaultCursor() const { return m_pointer; }
    // The drawing tools, in palette order.
    const QList<QAction *> &ToolActions() const { return m_tools; }
    QAction *ZoomAction(int factor) const;
    QAction *acMakeSameSize() const { return m_sameSize; }
    QAction *acDelete() const { return m_delete; }
    QMenu *ImagePopUp() const { return m_popup; }

    // Shows what the state allows: palette enabled or not, the tool and zoom down, actions.
    void UpdatePalette();

Q_SIGNALS:
    void OnModified(QObject *sender);
    void OnSelectionChanged();

protected:
    TPictureEditFrame(QWidget *parent, ImageEditState::EditKind kind, const QString &pointerCaption,
                      const QList<Tool> &tools);

private:
    void toolClicked(QAction *action);
    void zoomClicked(QAction *action);
    void mouseDown(Qt::MouseButton button, QPoint viewPoint, ImageLayer *layer);
    void mouseMove(Qt::MouseButtons buttons, QPoint viewPoint);
    void mouseUp(Qt::MouseButton button, QPoint viewPoint);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void showPopup(const QPoint &position);

    ImageView32 *m_scrollView;
    std::unique_ptr<ImageEditState> m_state;
    QToolBar *m_palette;
    QAction *m_pointer = nullptr;
    QList<QAction *> m_tools;
    QLabel *m_zoomLabel = nullptr;
    QList<QAction *> m_zooms;
    QAction *m_sameSize = nullptr;
    QAction *m_delete = nullptr;
    QMenu *m_popup;
};
