#pragma once
// An option tile of the first-run wizard: an icon, a title and a description; with an action it is a
// control that runs it when chosen.

#include "view/widget/ControlView.h"

#include <QPointer>

class TextNode;

class SetupOptionView : public ControlView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("SetupOption");

    explicit SetupOptionView(DisplayNode *parent = nullptr);
    // The tile in the place of a "SetupOption" placed in another drawing.
    static SetupOptionView *adopt(DisplayNode *placed);

    // label and description are our own HTML snippets; icon names a frame of mcIcon.
    void initialize(const QString &label, const QString &description, const QString &icon,
                    std::function<void()> action = {});
    // With an action: no hand cursor and no click handler any more.
    void clear() override;
    bool hasAction() const { return bool(_funcAction); }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG, mcIcon;
    QPointer<TextNode> txtLabel, txtSubLabel;

protected:
    // The card lights up; the icon takes the pressed look.
    void highlightChanged(bool on) override;

private:
    std::function<void()> _funcAction;
};
