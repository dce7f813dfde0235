#pragma once
// The themed vertical scroll bar of the sections (the drawing "CTIScroll"): tray, two arrows, a track
// with its thumb and a cover that takes the pointer while the bar is disabled; laid out for any height
// and driven by one QBScrollbar. Turned by -90 degrees it serves as a horizontal bar.

#include "platform/display/DisplayNode.h"

#include <QPointer>

#include <functional>

#include "quobits/scroll/QBScrollbar.h"

class CTIScrollBarView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("CTIScroll");

    explicit CTIScrollBarView(DisplayNode *parent = nullptr);
    // A new bar drawn as "CTIScroll".
    static CTIScrollBarView *create();
    // The bar in the place of a "CTIScroll" placed in another drawing.
    static CTIScrollBarView *adopt(DisplayNode *placed);

    // Lays the bar out for the height and starts it disabled, with its engine: vertical, with arrows,
    // 3 pixels an arrow step. It need not be on a surface yet.
    void initialize(std::function<void(qreal)> updater, qreal height);
    void scrollEnable();
    void scrollDisable();
    // Hover handling off; the engine is cleared and dropped.
    void clear();

    qreal curHeight() const { return _numHeight; }
    void setCurHeight(qreal height);
    // The engine (nullptr after clear); owners follow content moved by other means through it.
    QBScrollbar *qbscroll() const { return _scrollbar; }
    bool isScrollEnabled() const { return mcCover && !mcCover->isVisible(); }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcInside;
    QPointer<DisplayNode> mcUpLeft;
    QPointer<DisplayNode> mcDownRight;
    QPointer<DisplayNode> mcTray;
    QPointer<DisplayNode> mcCover;

private:
    void findParts();
    void layout(qreal height);
    void hover(DisplayNode *part, DisplayNode *overlay);
    void fade(DisplayNode *overlay, qreal to);
    void hoverOff();

    QPointer<DisplayNode> _mcBG, _mcBGInside, _mcDrag, _mcUpOver, _mcDownOver, _mcTrayTop, _mcTrayStretch,
        _mcTrayBot, _mcScrollDragOver;
    QPointer<QBScrollbar> _scrollbar;
    qreal _numHeight;
    qreal _numOverSpeed;
    qreal _numArrowHeight;
};
