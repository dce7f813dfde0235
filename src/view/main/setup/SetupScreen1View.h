#pragma once
// The wizard's first screen on the desktop: log in, or import the settings of an earlier installation.

#include "view/main/setup/SetupScreenView.h"

#include <QPointer>

class SetupOptionView;

class SetupScreen1View : public SetupScreenView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("SetupScreen1");

    explicit SetupScreen1View(DisplayNode *parent = nullptr);
    static SetupScreen1View *create();

    void initialize(const Init &init) override;
    // The import tile follows the screen in, a third of the way later.
    void intro(qreal seconds) override;
    void clear() override;
    void setCurWidth(qreal w) override;
    void setCurHeight(qreal h) override;

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcInside;
    QPointer<SetupOptionView> mcLogin, mcImport;

private:
    void centre();
};
