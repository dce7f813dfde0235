#pragma once
// The pointer tooltip of a desktop window: shows the text of the last request from its own window
// near the pointer after a short delay, and hides on request.

#include "platform/anim/Delay.h"
#include "platform/display/DisplayNode.h"

class BasicEvent;
class TextNode;

class ToolTipView : public DisplayNode {
    Q_OBJECT
public:
    // Built from the drawn symbol "ToolTipX" (its label field txtLabel).
    explicit ToolTipView(DisplayNode *parent = nullptr);
    ~ToolTipView() override;

    // Hidden and deaf to the pointer; listens to the tooltip requests of the bus.
    void initialize();
    // Lays out the last requested text and fades it in at the pointer.
    void show();
    void hide();

    TextNode *label() const { return txtLabel; }
    // The width of the current background; 0 until first shown.
    qreal tipWidth() const { return _numWidth; }
    qreal tipHeight() const { return _numHeight; }
    QString message() const { return _strMsg; }
    bool isShowPending() const { return _showCall.isPending(); }

private:
    void _onToolTipShow(const BasicEvent &event);
    void _onToolTipHide(const BasicEvent &event);
    void fitLabel(qreal maxWidth);
    void rebuildBack(qreal w);
    void place();

    TextNode *txtLabel = nullptr;
    DisplayNode *_back = nullptr;
    qreal _numPadding;
    qreal _numWidth = 0;
    qreal _numHeight;
    QString _strMsg;
    DelayedCall _showCall;
};
