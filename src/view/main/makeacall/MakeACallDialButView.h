#pragma once
// One key of the make-a-call dial pad: its character (as text, or a drawn glyph for "<", ">", "+" and
// "*") and letters; it reports a pointer press and the release that follows it anywhere, and shows a
// pressed look when the section asks (for the pointer and for the keyboard alike).

#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/TextNode.h"
#include "platform/display/TintFilter.h"
#include "view/widget/ControlView.h"

#include <QPointer>

class MakeACallDialButView : public ControlView {
    Q_OBJECT
public:
    using KeyAction = std::function<void(MakeACallDialButView *, bool)>;
    static inline const QString SYMBOL = QStringLiteral("MakeACallDialBut");

    explicit MakeACallDialButView(DisplayNode *parent = nullptr);
    static MakeACallDialButView *adopt(DisplayNode *placed);

    void initialize(const QString &number, const QString &letters, KeyAction onDown, KeyAction onUp);
    void down();
    void up();
    void clear() override;

    QString number() const { return _strNumber; }
    QString letters() const { return _strLetters; }
    bool isDown() const { return _bolDown; }
    bool isSymbolGlyph() const { return _bolSymbol; }
    // The glyph that takes the white tint: the drawn symbol or the character text.
    DisplayNode *glyph() const;
    TintFilter *glyphTint() const { return _tint; }

    // Placed parts, found by initialize.
    QPointer<DisplayNode> mcOver, mcBG, mcSym;
    QPointer<TextNode> txtNum, txtLetters;

private:
    void hover(bool over);

    QString _strNumber, _strLetters;
    KeyAction _funcDown, _funcUp;
    bool _bolDown = false;
    bool _bolSymbol = false;
    QPointer<TintFilter> _tint;
    QPointer<TintFilter> _lettersTint; // the letters whiten with the glyph
    QPointer<ColorMatrixFilter> _hover;
};
