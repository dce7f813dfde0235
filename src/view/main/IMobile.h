#pragma once
// What an item floating on the mobile surface offers the surface: its place (also as fractions of the
// stage, so a resize keeps it where it was), its size, whether it shows and whether it is in front.

#include <QtGlobal>

class IMobile {
public:
    virtual ~IMobile() = default;

    virtual bool isShowing() const = 0;
    virtual qreal curX() const = 0;
    virtual void setCurX(qreal x) = 0;
    virtual qreal curXPer() const = 0;
    virtual qreal curY() const = 0;
    virtual void setCurY(qreal y) = 0;
    virtual qreal curYPer() const = 0;
    virtual bool isTop() const = 0;
    virtual void setIsTop(bool top) = 0;
    virtual qreal curWidth() const = 0;
    virtual void setCurWidth(qreal w) = 0;
    virtual qreal curHeight() const = 0;
    virtual void setCurHeight(qreal h) = 0;
};
