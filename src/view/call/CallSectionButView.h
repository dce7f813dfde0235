#pragma once
// The text button of a call card's action panels (TRANSFER, SEND, CANCEL): always pressable, its pressed
// look comes and goes in a fixed time whether animations are on or off.

#include "platform/display/ColorMatrixFilter.h"
#include "view/widget/ControlView.h"

#include <QPointer>

class TextNode;

class CallSectionButView : public ControlView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("CallSectionBut");

    explicit CallSectionButView(DisplayNode *parent = nullptr);
    // A new button drawn as "CallSectionBut".
    static CallSectionButView *create();
    // The button in the place of a drawing placed in another one (its mcBG and txtLabel).
    static CallSectionButView *adopt(DisplayNode *placed);

    void initialize(const QString &label, std::function<void()> action);
    // Drops the hand cursor, the listeners and a press in progress.
    void clear() override;

    QString label() const { return _strLabel; }
    // The pressed look's filter while it shows or fades, else nullptr.
    ColorMatrixFilter *lookFilter() const { return _look; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcBG;
    QPointer<TextNode> txtLabel;

protected:
    void highlightChanged(bool on) override;

private:
    std::function<void()> _funcAction;
    QPointer<ColorMatrixFilter> _look;
    QString _strLabel;
};
