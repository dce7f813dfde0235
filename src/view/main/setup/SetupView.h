#pragma once
// The first-run wizard's place under the header. For now it only shows a plain panel; the wizard's
// screens replace it.

#include "platform/display/DisplayNode.h"

#include <functional>

class TextNode;

class SetupView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("Setup");

    explicit SetupView(DisplayNode *parent = nullptr);

    // afterSetup runs once the first account is submitted or a settings file imported.
    void initialize(std::function<void()> afterSetup, qreal width, qreal height, qreal headerHeight,
                    qreal miniHeaderHeight);
    void intro();
    bool isIntroduced() const { return _bolIntroduced; }
    bool isMini() const { return _bolMini; }
    void setIsMini(bool on) { _bolMini = on; }
    // Lays it out for WINDOW_MAIN, under the full or the compact header.
    void resize();
    void clear();
    // Runs the after-setup function, as the finished wizard does.
    void complete();

private:
    std::function<void()> _funcAfterSetup;
    TextNode *_txtTitle = nullptr;
    qreal _numHeader = 0, _numMiniHeader = 0;
    bool _bolMini = false;
    bool _bolIntroduced = false;
};
