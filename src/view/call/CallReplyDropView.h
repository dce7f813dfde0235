#pragma once
// The quick-reply panel's list of the seven fixed responses: an opener that slides the list open
// upwards under a reveal cover, a scrolling rows window with its scroll bar, and a press outside the
// list's background that closes it. A pick closes the list and hands the text to the panel.

#include "platform/display/DisplayEvent.h"
#include "platform/display/DisplayNode.h"

#include <QPointer>
#include <QStringList>

class CallReplyDropItemView;
class ControlBinding;
class QBScrollbar;
class Stage;
class TextNode;

class CallReplyDropView : public DisplayNode {
    Q_OBJECT
public:
    using PickFn = std::function<void(const QString &)>;
    static inline const QString SYMBOL = QStringLiteral("CallReplyDrop");

    explicit CallReplyDropView(DisplayNode *parent = nullptr);
    ~CallReplyDropView() override;
    static CallReplyDropView *create();
    static CallReplyDropView *adopt(DisplayNode *placed);

    // The fixed responses, row 0 first.
    static const QStringList &responses();

    // Needs the stage (the scroll bar lives on it): place the list before calling this.
    void initialize(const QString &label, PickFn pick);
    void open();
    void close();
    void clear();

    bool isOpen() const { return _bolOpen; }
    bool isWatchingPresses() const { return _pressWatch != 0; }
    const QList<CallReplyDropItemView *> &rows() const { return _arrItems; }
    // The strip that holds the rows and slides when scrolled, and its clipping window.
    DisplayNode *rowsStrip() const { return _sprStrip; }
    DisplayNode *rowsWindow() const { return _sprWindow; }
    QBScrollbar *scrollbar() const { return _scroll; }
    // The scroll handler: p from 0 to 1.
    void scrollTo(qreal p);

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBack;
    QPointer<TextNode> txtLabel;
    QPointer<DisplayNode> mcInside, mcMask, mcBlack, mcContainer, mcBG, mcScroll;

private:
    void pressedOnStage(PointerEvent &ev);
    void rowPicked(CallReplyDropItemView *row);
    void stopWatching();

    PickFn _funcPick;
    QList<CallReplyDropItemView *> _arrItems;
    DisplayNode *_sprStrip = nullptr;
    DisplayNode *_sprWindow = nullptr;
    QBScrollbar *_scroll = nullptr;
    ControlBinding *_openControl = nullptr;
    QPointer<Stage> _watchStage;
    quint64 _pressWatch = 0;
    qreal _numOpenY = 0;
    qreal _numWindowHeight = 0;
    bool _bolOpen = false;
};
