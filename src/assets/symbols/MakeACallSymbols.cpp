// "MakeACall": the make-a-call section. Left side: txtAccountDir, mcAccountDrop, mcArrowLeft and
// mcArrowRight (each with mcInside), mcToNumber and mcMyNumber, mcButton (mcInside, txtLabel). Right
// side: the pad panel mcBG, mcShadow, mcFrame (mcInside), mcIcon, mcPick and mcDial (mcInside with the
// display texts txtNumber and txtLocation and the keys mc1..mc9, mc0, mcStar, mcNum, mcLeft, mcRight,
// mcPlus; mcBackspace with mcBG, mcDown, mcContent). On top mcResult (mcBG, mcInside with mcTitle,
// txtResult1, txtResult2).
// "MakeACallNumber": a number field (mcBG, txtLabel, mcDrop). "MakeACallDrop": the number with its list
// (mcSelected: mcBG, txtSelected, txtSelected2, mcCarot, mcArrow; mcClear: mcInside, txtLabel).
// "MakeACallAccountDrop": the same field with a plain text and no button. "MakeACallDialBut": a pad key
// (mcBG, mcOver, mcSym with the frames left, right, plus, star, txtNum, txtLetters).

#include "assets/style/MakeACallStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

#include <cmath>

namespace {
// Halves go towards positive infinity, also below zero: 37.5 gives 38 and -2.5 gives -2, where
// std::round would give -3. Positions pass through here so that centred parts land on whole units.
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

// The sample is set last, after the font and the automatic size, because callers read width() and
// height() straight away to centre the node or to size a box round it. Callers that need a fixed
// box switch the automatic size to None afterwards. The mouse is off so that a label does not take
// the pointer from the key or button under it.
TextNode *text(DisplayNode *parent, const QString &name, const QFont &font, QRgb colour,
               const QString &sample)
{
    auto *t = new TextNode(name, parent);
    t->setFont(font);
    t->setColor(QColor::fromRgb(colour));
    t->setMouseEnabled(false);
    t->setAutoSize(TextNode::AutoSize::Left);
    t->setText(sample);
    return t;
}

// The frame is not a stroke: the whole box is filled in the frame colour and a box one unit
// smaller on each side is filled over it. A 100 by 30 box with radius 6 gets an inner box of 98 by
// 28 at (1, 1) with radius 5, which leaves an even ring one unit wide. A framed box therefore
// needs a radius of at least 1 and sides above 2.
void roundBox(Graphics &g, qreal x, qreal y, qreal w, qreal h, qreal r, QRgb fill, QRgb frame = 0,
              bool framed = false)
{
    if (framed) {
        g.beginFill(frame);
        g.drawRoundRectComplex(x, y, w, h, r, r, r, r);
        g.endFill();
        g.beginFill(fill);
        g.drawRoundRectComplex(x + 1, y + 1, w - 2, h - 2, r - 1, r - 1, r - 1, r - 1);
        g.endFill();
        return;
    }
    g.beginFill(fill);
    g.drawRoundRectComplex(x, y, w, h, r, r, r, r);
    g.endFill();
}

// A handset, about 24 by 24 from its origin, filled in the colour.
QPainterPath handset(qreal s)
{
    // The outline runs from 2 to 22 on both axes before scaling, so a margin of 2 * s stays
    // between the origin and the shape. Callers have to count that margin when they centre it with
    // translated().
    QPainterPath p;
    p.moveTo(6 * s, 2 * s);
    p.lineTo(10 * s, 2 * s);
    p.lineTo(12 * s, 7 * s);
    p.lineTo(9.5 * s, 9.5 * s);
    p.cubicTo(11 * s, 12.5 * s, 11.5 * s, 13 * s, 14.5 * s, 14.5 * s);
    p.lineTo(17 * s, 12 * s);
    p.lineTo(22 * s, 14 * s);
    p.lineTo(22 * s, 18 * s);
    p.cubicTo(22 * s, 20.5 * s, 20 * s, 22 * s, 17.5 * s, 22 * s);
    p.cubicTo(9 * s, 21 * s, 3 * s, 15 * s, 2 * s, 6.5 * s);
    p.cubicTo(2 * s, 4 * s, 3.5 * s, 2 * s, 6 * s, 2 * s);
    p.closeSubpath();
    return p;
}

void drawSymbolFrame(DisplayNode &node, int frame)
{
    const MakeACallStyle &st = makeACallStyle();
    Graphics &g = node.graphics();
    // The same node is redrawn for each frame, so the previous glyph has to go first. Frame
    // numbers start at 1 and follow the order of the names that makeDialBut passes to setFrames;
    // changing one order without the other swaps the glyphs.
    g.clear();
    // Drawn round the origin; the key centres the glyph.
    const QRgb c = st.keyText;
    switch (frame) {
    case 1:   // left
    case 2: { // right
        // The sign mirrors one chevron for both directions. With d = -1 the points are (4, -8),
        // (-4, 0), (4, 8) and the tip is on the left; with d = 1 the tip is at x = 4.
        const qreal d = frame == 1 ? -1 : 1;
        g.lineStyle(3, c, 1);
        QPainterPath p;
        p.moveTo(-4 * d, -8);
        p.lineTo(4 * d, 0);
        p.lineTo(-4 * d, 8);
        g.drawPath(p);
        break;
    }
    case 3: // plus
        g.beginFill(c);
        // Both bars are centred on the origin, 16 by 3 and 3 by 16, so they cross in a 3 by 3
        // square.
        g.drawRect(-8, -1.5, 16, 3);
        g.drawRect(-1.5, -8, 3, 16);
        g.endFill();
        break;
    case 4: { // star
        g.beginFill(c);
        QPainterPath p;
        // Ten corners, 36 degrees apart, alternate between the outer radius 9 and the inner radius
        // 3.8. The start angle of -90 degrees puts the first corner at (0, -9), the top, because y
        // grows downwards; the second is at about (2.2, -3.1).
        for (int i = 0; i < 10; ++i) {
            const qreal r = i % 2 == 0 ? 9 : 3.8;
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            const QPointF pt(r * std::cos(a), r * std::sin(a));
            if (i == 0)
                p.moveTo(pt);
            else
                p.lineTo(pt);
        }
        p.closeSubpath();
        g.drawPath(p);
        g.endFill();
        break;
    }
    default:
        break;
    }
}

// Builds a key from back to front: mcBG, mcOver, the glyph and the two texts. The order of
// creation is the order of stacking, so mcOver can change the face of the key without hiding what
// is written on it.
DisplayNode *makeDialBut()
{
    const MakeACallStyle &st = makeACallStyle();
    const qreal w = st.keyWidth, h = st.keyHeight;
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(st.padFill));
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    roundBox(bg->graphics(), 0, 0, w, h, st.keyRadius, st.keyFill, st.keyFrame, true);
    // It has the outline of mcBG but no frame, so it covers that face including its ring.
    auto *over = new DisplayNode(QStringLiteral("mcOver"), root);
    roundBox(over->graphics(), 0, 0, w, h, st.keyRadius, st.keyDown);

    auto *sym = new DisplayNode(QStringLiteral("mcSym"), root);
    sym->setMouseEnabled(false);
    sym->setFrames(
        {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("plus"), QStringLiteral("star")},
        drawSymbolFrame);
    // The glyphs are drawn round their own origin, so placing the node at the middle of the key
    // centres each frame without a separate offset.
    sym->setPos(roundHalfUp(w / 2), roundHalfUp(h / 2));

    TextNode *num = text(root, QStringLiteral("txtNum"), st.keyFont(), st.keyText, QStringLiteral("8"));
    // A box as wide as the key with centred text keeps a digit of any width in the middle, so a
    // new text needs no new position.
    num->setAutoSize(TextNode::AutoSize::None);
    num->setAlignment(Qt::AlignHCenter);
    num->setWidth(w);
    num->setPos(0, 5);
    TextNode *letters =
        text(root, QStringLiteral("txtLetters"), st.lettersFont(), st.keyLetters, QStringLiteral("TUV"));
    letters->setAutoSize(TextNode::AutoSize::None);
    letters->setAlignment(Qt::AlignHCenter);
    letters->setWidth(w);
    // Measured up from the bottom edge, 4 units clear of it: with a key height of 60 and a text
    // height of 18 the box starts at 38. The font set above has to be in place before the height
    // is read.
    letters->setPos(0, h - letters->height() - 4);
    return root;
}

// Shared by makeDrop and makeAccountDrop. Both variants have a child named txtSelected, but it is
// an InputTextNode when editable and a plain TextNode otherwise, so code that looks it up must
// know which variant it holds. txtSelected2 and mcCarot exist only in the editable one.
DisplayNode *makeSelectedBox(DisplayNode *root, bool editable)
{
    const MakeACallStyle &st = makeACallStyle();
    const qreal w = st.dropWidth, h = 44;
    auto *selected = new DisplayNode(QStringLiteral("mcSelected"), root);
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), selected);
    roundBox(bg->graphics(), 0, 0, w, h, Style::RadiusField, st.numberFill, st.numberFrame, true);
    // The chevron's end of the field, the part that opens the list.
    Graphics &g = bg->graphics();
    // A divider one unit wide, just left of numberHit and 8 units short of the field's top and
    // bottom edges, from y 8 to 36. It belongs to the drawing of mcBG, so clearing those graphics
    // removes it too.
    g.beginFill(st.numberFrame);
    g.drawRect(st.numberHit.x() - 1, 8, 1, h - 16);
    g.endFill();

    if (editable) {
        auto *input = new InputTextNode(QStringLiteral("txtSelected"), selected);
        input->setFont(st.numberFont());
        input->setColor(QColor::fromRgb(st.numberText));
        input->setWidth(st.numberWindow);
        input->setHeight(32);
        input->setPos(st.numberBase, roundHalfUp((h - 32) / 2));
        // A hidden twin of the input with the same font and position, so a width measured on it
        // fits the text in the input. A change of font or place on one must be made on the other.
        TextNode *measure =
            text(selected, QStringLiteral("txtSelected2"), st.numberFont(), st.numberText, QString());
        measure->setVisible(false);
        measure->setPos(st.numberBase, input->y());
        auto *caret = new DisplayNode(QStringLiteral("mcCarot"), selected);
        caret->setMouseEnabled(false);
        caret->graphics().beginFill(st.caret);
        caret->graphics().drawRect(0, 0, 2, 24);
        caret->graphics().endFill();
        // Centres the 24 high bar in the 44 high field, at y 10. The input, 32 high, starts at 6,
        // so the bar stays inside it. Just y is set here; x remains at its starting value.
        caret->setY(roundHalfUp((h - 24) / 2));
    } else {
        TextNode *label =
            text(selected, QStringLiteral("txtSelected"), Style::font(Style::TextTitle - 1, true),
                 st.numberText, QStringLiteral("Select An Account"));
        label->setAutoSize(TextNode::AutoSize::None);
        // Ends the text box short of the chevron's area, so that a long account name does not run
        // into the divider.
        label->setWidth(st.numberHit.x() - st.numberBase - 6);
        // Moving the box left by the gutter makes the letters themselves, rather than the edge of
        // the box, start at numberBase.
        label->setPos(st.numberBase - TextNode::Gutter, roundHalfUp((h - label->height()) / 2));
    }
    auto *arrow = new DisplayNode(QStringLiteral("mcArrow"), selected);
    arrow->setMouseEnabled(false);
    Graphics &a = arrow->graphics();
    a.lineStyle(2, st.mutedText, 1);
    QPainterPath chevron;
    chevron.moveTo(0, 0);
    chevron.lineTo(6, 6);
    chevron.lineTo(12, 0);
    a.drawPath(chevron);
    // The chevron is 12 wide, so an offset of 8 rather than 6 puts it two units left of the middle
    // of numberHit. With a hit area from 300 to 340 it runs from 312 to 324. Vertically it takes
    // 19 to 25, the middle of the field.
    arrow->setPos(roundHalfUp(st.numberHit.x() + st.numberHit.width() / 2 - 8), roundHalfUp(h / 2 - 3));
    return selected;
}

DisplayNode *makeDrop()
{
    const MakeACallStyle &st = makeACallStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    makeSelectedBox(root, true);
    auto *clear = new DisplayNode(QStringLiteral("mcClear"), root);
    // Created before the label so that it lies under it, although it can be drawn only once the
    // label has been measured.
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), clear);
    TextNode *label = text(clear, QStringLiteral("txtLabel"), Style::font(Style::TextSmall - 1, true),
                           Style::PanelWhite, QStringLiteral("CLEAR HISTORY"));
    // The pill follows its text with 7 units on each side: a label 90 wide gives a pill of 104.
    // Another text needs the pill drawn again.
    const qreal bw = label->width() + 14, bh = 30;
    roundBox(inside->graphics(), 0, 0, bw, bh, bh / 2, Style::Slate400);
    label->setPos(7, roundHalfUp((bh - label->height()) / 2));
    // The 30 high pill in line with the 44 high field needs (44 - 30) / 2 = 7; a change to either
    // height changes this number.
    clear->setPos(st.clearX, 7);
    return root;
}

DisplayNode *makeAccountDrop()
{
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    makeSelectedBox(root, false);
    return root;
}

DisplayNode *makeNumber()
{
    const MakeACallStyle &st = makeACallStyle();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->graphics().beginFill(st.fieldFill);
    bg->graphics().drawRect(0, 0, 500, 160);
    bg->graphics().endFill();
    text(root, QStringLiteral("txtLabel"), st.captionFont(), st.captionText, QStringLiteral("Where?"));
    // The list field comes from the library by name, so "MakeACallDrop" must be registered before
    // a number field is created. Its root has no instance name of its own and gets one here, by
    // which the parent can find it.
    DisplayNode *drop = SymbolLibrary::getInstance().create(QStringLiteral("MakeACallDrop"));
    drop->setName(QStringLiteral("mcDrop"));
    root->addChild(drop);
    return root;
}

// The dial pad: the display band and five rows of three keys.
void makePad(DisplayNode *inside)
{
    const MakeACallStyle &st = makeACallStyle();
    // Three keys and the two gaps between them. makeSection works out the same sum for the frame
    // and the backspace key, so both have to change together.
    const qreal padW = 3 * st.keyWidth + 2 * st.keyGap;
    auto *display = new DisplayNode(QStringLiteral("mcDisplay"), inside);
    // Ten units shorter than displayHeight, which leaves a gap before the first row of keys.
    roundBox(display->graphics(), 0, 0, padW, st.displayHeight - 10, st.keyRadius, Style::PanelWhite,
             st.keyFrame, true);
    TextNode *number = text(inside, QStringLiteral("txtNumber"), st.displayFont(), st.displayText, QString());
    number->setAutoSize(TextNode::AutoSize::None);
    number->setAlignment(Qt::AlignHCenter);
    number->setWidth(padW - 8);
    number->setHeight(36);
    number->setPos(4, 4);
    TextNode *location = text(inside, QStringLiteral("txtLocation"), Style::font(Style::TextSmall),
                              st.locationText, QString());
    location->setAutoSize(TextNode::AutoSize::None);
    location->setAlignment(Qt::AlignHCenter);
    location->setWidth(padW - 8);
    location->setHeight(18);
    // The 18 high line ends at displayHeight - 14, four units above the bottom of the band. The
    // number takes y 4 to 40, so displayHeight must be at least 72 for the two not to overlap.
    location->setPos(4, st.displayHeight - 32);

    // The table is the layout: the row and column of a name give its place on the pad, and the
    // name is the one the key is looked up by. Moving an entry moves the key.
    static const char *const keys[5][3] = {{"mc1", "mc2", "mc3"},
                                           {"mc4", "mc5", "mc6"},
                                           {"mc7", "mc8", "mc9"},
                                           {"mcStar", "mc0", "mcNum"},
                                           {"mcLeft", "mcPlus", "mcRight"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            // The keys all come from one symbol and still carry its sample texts "8" and "TUV";
            // this loop gives them a name and a place, nothing more.
            DisplayNode *key = SymbolLibrary::getInstance().create(QStringLiteral("MakeACallDialBut"));
            key->setName(QString::fromLatin1(keys[r][c]));
            inside->addChild(key);
            // With keys of 80 by 50, a gap of 10 and a displayHeight of 90, mc8 (r = 2, c = 1)
            // lands at (90, 210).
            key->setPos(c * (st.keyWidth + st.keyGap), st.displayHeight + r * (st.keyHeight + st.keyGap));
        }
}

// Returned without a parent, so the caller has to add it to the tree. Its width of 56 is repeated
// in makeSection, where the key is aligned to the right.
DisplayNode *makeBackspace()
{
    const MakeACallStyle &st = makeACallStyle();
    const qreal w = 56, h = 34;
    auto *back = new DisplayNode(QStringLiteral("mcBackspace"));
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), back);
    roundBox(bg->graphics(), 0, 0, w, h, h / 2, st.keyFill, st.keyFrame, true);
    auto *down = new DisplayNode(QStringLiteral("mcDown"), back);
    roundBox(down->graphics(), 0, 0, w, h, h / 2, Style::Red);
    auto *content = new DisplayNode(QStringLiteral("mcContent"), back);
    content->setMouseEnabled(false);
    Graphics &g = content->graphics();
    // A key with a left point and a cross.
    QPainterPath tag;
    tag.moveTo(0, 8);
    tag.lineTo(7, 0);
    tag.lineTo(24, 0);
    tag.lineTo(24, 16);
    tag.lineTo(7, 16);
    tag.closeSubpath();
    g.lineStyle(2, st.keyText, 1);
    g.drawPath(tag);
    QPainterPath cross;
    cross.moveTo(11, 4.5);
    cross.lineTo(18, 11.5);
    cross.moveTo(18, 4.5);
    cross.lineTo(11, 11.5);
    g.drawPath(cross);
    // The glyph is 24 by 16, so half of each is taken off the middle of the key: it starts at (16,
    // 9) and leaves equal margins in the 56 by 34 face.
    content->setPos(roundHalfUp(w / 2 - 12), roundHalfUp(h / 2 - 8));
    return back;
}

// The origin is at the right end and the drawing lies at negative x, in both directions. A caller
// therefore places either arrow by its right end, and just the head differs.
DisplayNode *makeArrow(const QString &name, bool pointsLeft)
{
    auto *arrow = new DisplayNode(name);
    arrow->setMouseEnabled(false);
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), arrow);
    Graphics &g = inside->graphics();
    // A dotted run from the pad's side towards the fields, ending in a head.
    const qreal len = 150;
    g.beginFill(Style::PanelFrame);
    // Dots stand at -150, -140 and so on to -20, fourteen in all; the next would be at -10, inside
    // the space kept free before the origin.
    for (qreal x = -len; x < -14; x += 10)
        g.drawCircle(x, 0, 2);
    g.endFill();
    g.lineStyle(2.5, Style::Slate400, 1);
    QPainterPath head;
    // The left head has its tip at -156, beyond the first dot; the right one has its tip at -14,
    // beyond the last dot.
    if (pointsLeft) {
        head.moveTo(-len + 2, -6);
        head.lineTo(-len - 6, 0);
        head.lineTo(-len + 2, 6);
    } else {
        head.moveTo(-22, -6);
        head.lineTo(-14, 0);
        head.lineTo(-22, 6);
    }
    g.drawPath(head);
    return arrow;
}

// Builds the whole section back to front, with mcResult last so that it covers the rest. The
// nested symbols are created through the library, so they must be registered before this runs.
DisplayNode *makeSection()
{
    const MakeACallStyle &st = makeACallStyle();
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    auto *root = new DisplayNode;
    root->setProperty("galleryBackground", QColor::fromRgb(Style::PanelWhite));

    auto *shadow = new DisplayNode(QStringLiteral("mcShadow"), root);
    for (int i = 0; i < 10; ++i) {
        shadow->graphics().beginFill(Style::Shadow, 0.012 * (10 - i));
        shadow->graphics().drawRect(-10 + i, 0, 1, 100);
        shadow->graphics().endFill();
    }
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    // Drawn 100 high like mcShadow, so the two need the same vertical position and scale to stay
    // level.
    bg->graphics().beginFill(st.padFill);
    bg->graphics().drawRect(0, 0, st.padWidth, 100);
    bg->graphics().endFill();
    bg->graphics().beginFill(st.padFrame);
    bg->graphics().drawRect(0, 0, 1, 100);
    bg->graphics().endFill();

    const qreal padW = 3 * st.keyWidth + 2 * st.keyGap;
    // Five rows have four gaps between them. With keys 50 high, a gap of 10 and a displayHeight of
    // 90 this is 90 + 250 + 40 = 380, the bottom of the last row as makePad places it.
    const qreal padH = st.displayHeight + 5 * st.keyHeight + 4 * st.keyGap;
    const qreal inX = roundHalfUp((st.padWidth - padW) / 2);
    auto *frame = new DisplayNode(QStringLiteral("mcFrame"), root);
    auto *frameInside = new DisplayNode(QStringLiteral("mcInside"), frame);
    frameInside->setMouseEnabled(false);
    // Ten units larger than the pad on each side, in the coordinates of mcDial. mcFrame and mcDial
    // must therefore be moved together, or the pad slips out of its frame.
    roundBox(frameInside->graphics(), inX - 10, -10, padW + 20, padH + 20, Style::RadiusCard + 6, 0xECEFF3);

    auto *icon = new DisplayNode(QStringLiteral("mcIcon"), root);
    icon->setMouseEnabled(false);
    icon->graphics().beginFill(Style::Green, 0.12);
    icon->graphics().drawCircle(22, 22, 22);
    icon->graphics().endFill();
    icon->graphics().beginFill(Style::Green);
    // Scaled and moved, the handset runs from 11.6 to 32.6 on both axes, which puts its middle at
    // about 22, the centre of the disc.
    icon->graphics().drawPath(handset(1.05).translated(9.5, 9.5));
    icon->graphics().endFill();

    auto *dial = new DisplayNode(QStringLiteral("mcDial"), root);
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), dial);
    inside->setX(inX);
    makePad(inside);
    DisplayNode *back = makeBackspace();
    dial->addChild(back);
    // The key hangs on mcDial and not on mcInside, so inX has to be added. Taking off its width of
    // 56 puts its right edge level with the pad's: 40 + 260 - 56 = 244 for an inX of 40 and a pad
    // 260 wide.
    back->setX(inX + padW - 56);

    root->addChild(makeArrow(QStringLiteral("mcArrowLeft"), true));
    root->addChild(makeArrow(QStringLiteral("mcArrowRight"), false));

    TextNode *caption =
        text(root, QStringLiteral("txtAccountDir"), Style::font(Style::TextBody), st.mutedText,
             QStringLiteral("Select the Caller ID the person you are calling will see."));
    caption->setY(st.accountCaptionY);
    DisplayNode *account = lib.create(QStringLiteral("MakeACallAccountDrop"));
    account->setName(QStringLiteral("mcAccountDrop"));
    root->addChild(account);
    account->setY(st.accountDropY);
    // Both fields are the same symbol and differ by name alone. They share one position and one
    // sample caption until these are set for each.
    for (const char *name : {"mcToNumber", "mcMyNumber"}) {
        DisplayNode *field = lib.create(QStringLiteral("MakeACallNumber"));
        field->setName(QString::fromLatin1(name));
        root->addChild(field);
    }

    auto *button = new DisplayNode(QStringLiteral("mcButton"), root);
    auto *face = new DisplayNode(QStringLiteral("mcInside"), button);
    Graphics &b = face->graphics();
    // The gradient spans y 0 to 52, the height of the button, and the radius of 26 is half of
    // that, which makes the ends semicircles.
    b.beginVerticalGradientFill({Style::GreenLight, st.buttonDark}, {1, 1}, {0, 255}, 0, 52);
    b.drawRoundRectComplex(0, 0, 240, 52, 26, 26, 26, 26);
    b.endFill();
    b.beginFill(Style::PanelWhite);
    b.drawPath(handset(0.9).translated(24, 15));
    b.endFill();
    TextNode *label = text(button, QStringLiteral("txtLabel"), Style::font(Style::TextTitle, true),
                           Style::PanelWhite, QStringLiteral("INITIATE CALL"));
    // Centred on x = 138 instead of the button's middle at 120, to make room for the handset,
    // which ends near 44. A label 150 wide runs from 63 to 213.
    label->setPos(roundHalfUp(130 - label->width() / 2 + 8), roundHalfUp(26 - label->height() / 2));

    // Above the fields, whose band it points from.
    auto *pick = new DisplayNode(QStringLiteral("mcPick"), root);
    pick->setMouseEnabled(false);
    QPainterPath tri;
    // Drawn at the pad's side of its place, clear of the fields' buttons.
    tri.moveTo(16, -10);
    tri.lineTo(29, 0);
    tri.lineTo(16, 10);
    tri.closeSubpath();
    pick->graphics().beginFill(st.fieldFocus);
    pick->graphics().drawPath(tri);
    pick->graphics().endFill();

    auto *result = new DisplayNode(QStringLiteral("mcResult"), root);
    auto *cover = new DisplayNode(QStringLiteral("mcBG"), result);
    cover->graphics().beginFill(st.overlay, st.overlayAlpha);
    cover->graphics().drawRect(0, 0, 100, 100);
    cover->graphics().endFill();
    auto *panel = new DisplayNode(QStringLiteral("mcInside"), result);
    const qreal pw = st.resultWidth, ph = st.resultHeight;
    roundBox(panel->graphics(), 0, 0, pw, ph, Style::RadiusCard, st.resultPanel);
    auto *title = new DisplayNode(QStringLiteral("mcTitle"), panel);
    Graphics &t = title->graphics();
    t.beginFill(st.resultTitle);
    // Just the top corners are round, with the radius of the panel beneath, so the title fits the
    // panel's outline while its lower edge stays straight.
    t.drawRoundRectComplex(0, 0, pw, 46, Style::RadiusCard, Style::RadiusCard, 0, 0);
    t.endFill();
    t.beginFill(Style::GreenLight);
    // At this scale the handset runs from y 15.5 to 30.5, centred on 23, the middle of the 46 high
    // title; it ends at x 34.5, before the text at 46.
    t.drawPath(handset(0.75).translated(18, 14));
    t.endFill();
    TextNode *titleText = text(title, QStringLiteral("txtTitle"), Style::font(Style::TextBody, true),
                               Style::TextPrimary, QStringLiteral("CALL REQUEST"));
    titleText->setPos(46, roundHalfUp(23 - titleText->height() / 2));
    for (const char *name : {"txtResult1", "txtResult2"}) {
        // Compares the characters; comparing the two pointers would not reliably tell the names
        // apart.
        const bool first = QLatin1String(name) == QLatin1String("txtResult1");
        TextNode *line = text(panel, QString::fromLatin1(name),
                              first ? Style::font(Style::TextHeadline, true) : Style::font(Style::TextTitle),
                              first ? Style::TextOnPanel : Style::TextOnPanelMuted, QString());
        line->setAutoSize(TextNode::AutoSize::None);
        line->setAlignment(Qt::AlignHCenter);
        line->setWordWrap(true);
        line->setWidth(pw - 40);
        line->setHeight(first ? 34 : 48);
        // The first line takes y 70 to 104 and the second 110 to 158, so resultHeight has to
        // exceed 158 for both to stay on the panel. With a width of pw - 40, x = 20 leaves equal
        // margins.
        line->setPos(20, first ? 70 : 110);
    }
    return root;
}
} // namespace

// The parts come before the symbols that create them by name: "MakeACallDrop" before
// "MakeACallNumber", and these with the key and the account field before "MakeACall". A renamed
// symbol must also be renamed in the create() calls above.
void AssetSymbols::registerMakeACall()
{
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("MakeACallDialBut"), makeDialBut);
    lib.registerSymbol(QStringLiteral("MakeACallDrop"), makeDrop);
    lib.registerSymbol(QStringLiteral("MakeACallAccountDrop"), makeAccountDrop);
    lib.registerSymbol(QStringLiteral("MakeACallNumber"), makeNumber);
    lib.registerSymbol(QStringLiteral("MakeACall"), makeSection);
}
