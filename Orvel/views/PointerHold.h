#pragma once
// Whether the pointer rests on a widget, for rows that must hold still under it. The widget's own
// crossing events do not tell: a popup menu or a dialog that opens over it tells it the pointer left
// while the pointer still lies where it was, and a pointer that leaves while the dialog shows tells it
// nothing. So a leave ends the hold only when the pointer lies outside the widget; otherwise the pointer
// is looked at again every so often while something waits for the hold to end. A hidden or minimised
// widget holds nothing: no pointer can rest on rows out of sight.

#include <QObject>
#include <QTimer>

class QWidget;

namespace orvel {

class PointerHold : public QObject {
    Q_OBJECT
  public:
    // Follows the pointer over `watched`, whose child it becomes.
    explicit PointerHold(QWidget* watched);

    // Whether something waits for the hold to end; only then is a pointer that was told to have left,
    // and did not, looked at again.
    void setAwaited(bool awaited);

  signals:
    void heldChanged(bool held);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setHeld(bool held);
    bool pointerInside() const;
    // Ends the hold once the pointer lies outside; until then looks again while the end is awaited.
    void lookAtPointer();

    QWidget* m_watched;
    QTimer m_lookAgain;
    bool m_held = false;
    // The widget was told the pointer left while it still lay over it.
    bool m_leftInside = false;
    bool m_awaited = false;
};

} // namespace orvel
