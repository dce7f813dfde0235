#pragma once
// What a section that loads from the web needs of its loading indicator: start, finish with a
// completion, caption, the section's size and the indicator's fixed size and place.

#include <QString>

#include <functional>

class DisplayNode;

class ISectionPreloader {
public:
    virtual ~ISectionPreloader() = default;

    // Prepares the indicator, hidden.
    virtual void initialize() = 0;
    // Starts the loading animation; cancels an unfinished outro.
    virtual void intro() = 0;
    // Ends the animation and calls onDone once it has finished.
    virtual void outro(std::function<void()> onDone) = 0;
    // Stops every animation, delayed step and per-frame update; no callback follows.
    virtual void clear() = 0;
    virtual void setLabel(const QString &html) = 0;
    virtual void resizeWidth(qreal sectionWidth) = 0;
    virtual void resizeHeight(qreal sectionHeight) = 0;
    virtual qreal curWidth() const = 0;
    virtual qreal curHeight() const = 0;
    virtual qreal x() const = 0;
    virtual void setX(qreal x) = 0;
    virtual qreal y() const = 0;
    virtual void setY(qreal y) = 0;

    // The indicator in the display tree, for the section to add.
    virtual DisplayNode *node() = 0;
};
