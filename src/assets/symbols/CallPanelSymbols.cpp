// The call card's buttons and its quick-reply and Meet-Me panels.
// "CallItemBut": the card's action button. Parts: mcBG (frames "green" and "red": a rounded pill) and
// txtLabel (centred in the pill).
// "CallSectionBut": the panels' text button. Parts: mcBG (frames "green" and "plain") and txtLabel.
// "CallReplyDrop": the quick-reply list. Parts: mcBack (the opener with a chevron), txtLabel (its
// label), mcInside (at the closed y) with mcBlack (mcBG, the list's background; mcContainer, where the
// rows go; mcScroll with mcUp, mcDown and the track clip mcInside holding mcBG and the thumb mcDrag) and
// mcMask (the reveal cover over mcBlack, its origin at the list's bottom edge so that it opens upwards).
// "CallReplyDropItemMobile", "CallReplyDropItem": the list's rows (mcBG, a light bar; txtLabel).
// "CallReplyView", "CallMeetMeView": the panels, a dark sheet the size of the card. Parts: mcBG, the
// title, the field's box mcField with txtInput, mcSend and mcCancel; the quick-reply panel also mcDrop.

#include "assets/symbols/CallPanelSymbols.h"

#include "assets/style/CallItemButStyle.h"
#include "assets/style/CallReplyDropStyle.h"
#include "assets/style/CallSectionStyle.h"
#include "assets/symbols/AssetSymbols.h"
#include "assets/symbols/SymbolParts.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextNode.h"

#include <QPainterPath>

namespace {
// Builds the parts of the call card's buttons and panels as trees of named nodes, drawn in code
// from the style objects. registerCallPanels() hands the builders to the symbol library, and the
// panels fetch their buttons and reply list back from it by name, so registration has to come
// before a panel is created. The reply list is assembled as empty nodes first and then drawn by
// layoutReplyDrop(), which can run again for another window size because it clears each drawing
// before redoing it. The functions in CallPanelSymbols give other panels the same sheet and
// buttons.
void roundRect(Graphics &g, qreal x, qreal y, qreal w, qreal h, qreal r)
{
    // This call takes the corner radius itself, once per corner; the drawRoundRect calls of the
    // transfer panel pass twice the radius instead.
    g.drawRoundRectComplex(x, y, w, h, r, r, r, r);
}

using SymbolParts::label;

DisplayNode *makeItemBut()
{
    const CallItemButStyle &st = callItemButStyle();
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->setMouseEnabled(false);
    // Frames count from 1 in the order of the names, so 2 is "red" and any other number draws
    // green. The function captures nothing and reads the style again at each draw.
    bg->setFrames({QStringLiteral("green"), QStringLiteral("red")}, [](DisplayNode &n, int frame) {
        const CallItemButStyle &s = callItemButStyle();
        const bool red = frame == 2;
        Graphics &g = n.graphics();
        g.clear();
        g.beginVerticalGradientFill({red ? s.redTop : s.greenTop, red ? s.redBottom : s.greenBottom}, {1, 1},
                                    {0, 255}, 0, s.height);
        roundRect(g, 0, 0, s.width, s.height, s.radius);
        g.endFill();
    });
    bg->gotoFrame(1);
    TextNode *txt = label(QStringLiteral("txtLabel"), root, st.font(), st.text);
    txt->setAlignment(Qt::AlignHCenter);
    txt->setWidth(st.width);
    txt->setHeight(st.textSize + 6);
    // The height has to be set first, as the centring is worked out from it. With a pill 30 high
    // and text of size 12 the label is 18 high and sits at y 6; rounding keeps it on whole pixels.
    txt->setY(std::round((st.height - txt->height()) / 2));
    return root;
}

DisplayNode *makeSectionBut()
{
    const CallSectionStyle &st = callSectionStyle();
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->setMouseEnabled(false);
    bg->setFrames({QStringLiteral("green"), QStringLiteral("plain")}, [](DisplayNode &n, int frame) {
        const CallSectionStyle &s = callSectionStyle();
        Graphics &g = n.graphics();
        g.clear();
        if (frame == 2) {
            g.lineStyle(1, s.plainFrame);
            g.beginFill(s.plainFill);
            // A line of width 1 is centred on its path, so the path is drawn in by half a pixel on
            // each side: for a button 80 wide it runs from 0.5 to 79.5 and the line covers 0 to
            // 80. The green frame has no outline and fills the full size.
            roundRect(g, 0.5, 0.5, s.buttonWidth - 1, s.buttonHeight - 1, s.buttonRadius);
        } else {
            g.beginVerticalGradientFill({s.greenTop, s.greenBottom}, {1, 1}, {0, 255}, 0, s.buttonHeight);
            roundRect(g, 0, 0, s.buttonWidth, s.buttonHeight, s.buttonRadius);
        }
        g.endFill();
    });
    bg->gotoFrame(1);
    TextNode *txt = label(QStringLiteral("txtLabel"), root, st.buttonFont(), st.buttonText);
    txt->setAlignment(Qt::AlignHCenter);
    txt->setWidth(st.buttonWidth);
    txt->setHeight(st.buttonTextSize + 7);
    txt->setY(std::round((st.buttonHeight - txt->height()) / 2));
    return root;
}

// The size is one row of the list: the registrations pass the window's width and the row spacing,
// so bar and label fill the whole step of a row. The desktop flag only picks the font.
DisplayNode *makeRow(QSizeF size, bool desktop)
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    bg->graphics().beginFill(st.rowBar);
    bg->graphics().drawRect(0, 0, size.width(), size.height());
    bg->graphics().endFill();
    TextNode *txt = label(QStringLiteral("txtLabel"), root, st.rowFont(desktop), st.rowText);
    txt->setWordWrap(true);
    txt->setPos(st.rowPadding - TextNode::Gutter, 0);
    // The text node keeps a gutter inside each edge, so it is placed one gutter further out on
    // both sides to make the letters start at the padding. With a row of 200, padding 8 and gutter
    // 2, x is 6 and the width 188, which leaves the text from 8 to 192.
    txt->setWidth(size.width() - 2 * st.rowPadding + 2 * TextNode::Gutter);
    txt->setHeight(size.height());
    return root;
}

DisplayNode *makeReplyDrop()
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    auto *root = new DisplayNode;
    // The empty nodes made here need no variable: their parent holds them, and layoutReplyDrop()
    // finds them again by name. The order of creation is also the stacking order, so the opener
    // lies under its label and the list over both.
    new DisplayNode(QStringLiteral("mcBack"), root);
    TextNode *txt = label(QStringLiteral("txtLabel"), root, st.openerFont(), st.openerText);
    txt->setAutoSize(TextNode::AutoSize::Left);
    txt->setPos(10, std::round((st.openerHeight - st.openerTextSize - 6) / 2));
    auto *inside = new DisplayNode(QStringLiteral("mcInside"), root);
    inside->setY(st.closedY);
    auto *black = new DisplayNode(QStringLiteral("mcBlack"), inside);
    new DisplayNode(QStringLiteral("mcBG"), black);
    new DisplayNode(QStringLiteral("mcContainer"), black);
    auto *scroll = new DisplayNode(QStringLiteral("mcScroll"), black);
    new DisplayNode(QStringLiteral("mcUp"), scroll);
    // This is the second part called mcInside, nested in the scroll bar, so lookups must start
    // from mcScroll or give the full path to reach the right one.
    auto *track = new DisplayNode(QStringLiteral("mcInside"), scroll);
    new DisplayNode(QStringLiteral("mcBG"), track);
    new DisplayNode(QStringLiteral("mcDrag"), track);
    new DisplayNode(QStringLiteral("mcDown"), scroll);
    // The cover is a sibling of mcBlack, not its child, so scaling it reveals the list without
    // stretching the rows.
    auto *mask = new DisplayNode(QStringLiteral("mcMask"), inside);
    mask->setMouseEnabled(false);
    black->setMask(mask);
    // Runs once all parts exist, since the layout skips what it can't find. The touch size is only
    // the starting one.
    CallPanelSymbols::layoutReplyDrop(root, st.mobileWindow);
    mask->setScaleY(0); // at rest the list is closed
    return root;
}

// A chevron pointing up (dir -1) or down (dir 1), centred at (cx, cy).
void chevron(Graphics &g, qreal cx, qreal cy, int dir, qreal w, QRgb colour)
{
    g.lineStyle(1.6, colour);
    g.moveTo(cx - w / 2, cy - dir * w / 4);
    g.lineTo(cx, cy + dir * w / 4);
    g.lineTo(cx + w / 2, cy - dir * w / 4);
}

// The sheet with its title and the field; the panel kinds add their own parts.
DisplayNode *makeSheet(const QString &title, const QString &hint, qreal fieldY)
{
    const CallSectionStyle &st = callSectionStyle();
    auto *root = new DisplayNode;
    auto *bg = new DisplayNode(QStringLiteral("mcBG"), root);
    Graphics &g = bg->graphics();
    g.lineStyle(1, st.frame);
    g.beginFill(st.fill, st.fillAlpha);
    roundRect(g, 0.5, 0.5, st.width - 1, st.height - 1, st.radius);
    g.endFill();
    TextNode *t = label(QStringLiteral("txtTitle"), root, st.titleFont(), st.title);
    t->setAutoSize(TextNode::AutoSize::Left);
    t->setText(title);
    t->setPos(st.padding - TextNode::Gutter, 12);
    // With an empty hint no txtHint node exists at all, so code looking for it must expect none.
    if (!hint.isEmpty()) {
        TextNode *h = label(QStringLiteral("txtHint"), root, st.hintFont(), st.hint);
        h->setAutoSize(TextNode::AutoSize::Left);
        h->setText(hint);
        h->setPos(st.padding - TextNode::Gutter, fieldY - st.hintSize - 8);
    }
    auto *field = new DisplayNode(QStringLiteral("mcField"), root);
    field->setMouseEnabled(false);
    field->setPos(st.padding, fieldY);
    Graphics &f = field->graphics();
    f.lineStyle(1, st.fieldFrame);
    f.beginFill(st.fieldFill);
    roundRect(f, 0.5, 0.5, st.width - 2 * st.padding - 1, st.fieldHeight - 1, Style::RadiusField);
    f.endFill();
    auto *input = new InputTextNode(QStringLiteral("txtInput"), root);
    input->setFont(st.fieldFont());
    input->setColor(QColor::fromRgb(st.fieldText));
    // The input is 22 high and centred in the box, 10 in from either side; a box 30 high puts it 4
    // below fieldY. It is a sibling of mcField, so moving one does not move the other.
    input->setPos(st.padding + 10, fieldY + std::round((st.fieldHeight - 22) / 2));
    input->setWidth(st.width - 2 * st.padding - 20);
    input->setHeight(22);
    return root;
}

DisplayNode *placeButton(const QString &name, DisplayNode *parent, qreal x, qreal y)
{
    DisplayNode *b = SymbolLibrary::getInstance().create(QStringLiteral("CallSectionBut"));
    b->setName(name);
    b->setPos(x, y);
    parent->addChild(b);
    return b;
}

DisplayNode *makeReplyView()
{
    const CallSectionStyle &st = callSectionStyle();
    DisplayNode *root =
        makeSheet(QStringLiteral("QUICK REPLY"), QStringLiteral("Send the caller a short message"), 56);
    const qreal right = st.width - st.padding - st.buttonWidth;
    DisplayNode *drop = SymbolLibrary::getInstance().create(QStringLiteral("CallReplyDrop"));
    drop->setName(QStringLiteral("mcDrop"));
    // The opener shares its row with mcSend, below the field at 56.
    drop->setPos(st.padding, 112);
    placeButton(QStringLiteral("mcCancel"), root, right, 158);
    placeButton(QStringLiteral("mcSend"), root, right, 112);
    root->addChild(drop); // above the buttons: the open list may cover the field
    return root;
}

DisplayNode *makeMeetMeView()
{
    const CallSectionStyle &st = callSectionStyle();
    DisplayNode *root =
        makeSheet(QStringLiteral("MEET ME"), QStringLiteral("Conference to move this call into"), 72);
    const qreal y = st.height - st.padding - st.buttonHeight;
    placeButton(QStringLiteral("mcSend"), root, st.width - st.padding - st.buttonWidth, y);
    // Leaves a gap of the padding less 6 between the buttons. With width 300, padding 14 and
    // buttons of 80, mcSend starts at 206 and mcCancel runs from 118 to 198, a gap of 8.
    placeButton(QStringLiteral("mcCancel"), root, st.width - 2 * (st.padding + st.buttonWidth) + 6, y);
    return root;
}
} // namespace

namespace CallPanelSymbols {
// Opens the file's own sheet builder to other panels, such as the transfer panel. The returned
// root has no parent yet.
DisplayNode *sheet(const QString &title, const QString &hint, qreal fieldY)
{
    return makeSheet(title, hint, fieldY);
}

DisplayNode *placeSectionButton(const QString &name, DisplayNode *parent, qreal x, qreal y)
{
    return placeButton(name, parent, x, y);
}

void layoutReplyDrop(DisplayNode *drop, QSizeF window)
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    DisplayNode *back = drop->part(QStringLiteral("mcBack"));
    DisplayNode *black = drop->part(QStringLiteral("mcInside.mcBlack"));
    DisplayNode *mask = drop->part(QStringLiteral("mcInside.mcMask"));
    // Without these three parts nothing is drawn; the parts looked up further down are each
    // skipped on their own.
    if (!back || !black || !mask)
        return;
    const qreal pad = st.listPadding;
    // Three paddings across: before the rows, between rows and scroll bar, and after the bar. A
    // window of 200 by 120 with padding 6 and a bar of 12 gives 230 by 132. The opener takes the
    // same width.
    const qreal w = pad + window.width() + pad + st.scrollWidth + pad;
    const qreal h = pad + window.height() + pad;

    Graphics &gb = back->graphics();
    gb.clear();
    gb.lineStyle(1, st.openerFrame);
    gb.beginFill(st.openerFill);
    roundRect(gb, 0.5, 0.5, w - 1, st.openerHeight - 1, st.radius);
    gb.endFill();
    chevron(gb, w - 16, st.openerHeight / 2, -1, 10, st.arrow);

    if (DisplayNode *bg = black->part(QStringLiteral("mcBG"))) {
        Graphics &g = bg->graphics();
        g.clear();
        g.lineStyle(1, st.listFrame);
        g.beginFill(st.listFill);
        roundRect(g, 0.5, 0.5, w - 1, h - 1, st.radius);
        g.endFill();
    }
    if (DisplayNode *c = black->part(QStringLiteral("mcContainer")))
        c->setPos(pad, pad);
    if (DisplayNode *scroll = black->part(QStringLiteral("mcScroll"))) {
        scroll->setPos(pad + window.width() + pad, pad);
        // The track gets what the two arrows leave: 120 high with arrows of 14 gives 92, and
        // mcDown at 106 ends level with the window.
        const qreal sw = st.scrollWidth, ah = st.arrowHeight, len = window.height() - 2 * ah;
        auto cell = [&](DisplayNode *n, int dir) {
            Graphics &g = n->graphics();
            g.clear();
            g.beginFill(st.track, 0); // the whole cell takes the pointer
            g.drawRect(0, 0, sw, ah);
            g.endFill();
            chevron(g, sw / 2, ah / 2, dir, 7, st.thumb);
        };
        if (DisplayNode *up = scroll->part(QStringLiteral("mcUp")))
            cell(up, -1);
        if (DisplayNode *down = scroll->part(QStringLiteral("mcDown"))) {
            cell(down, 1);
            down->setY(ah + len);
        }
        if (DisplayNode *track = scroll->part(QStringLiteral("mcInside"))) {
            track->setY(ah);
            if (DisplayNode *groove = track->part(QStringLiteral("mcBG"))) {
                Graphics &g = groove->graphics();
                g.clear();
                g.beginFill(st.track);
                roundRect(g, 0, 0, sw, len, sw / 2);
                g.endFill();
            }
            if (DisplayNode *thumb = track->part(QStringLiteral("mcDrag"))) {
                Graphics &g = thumb->graphics();
                g.clear();
                g.beginFill(st.thumb);
                // The thumb is 2 narrower than the groove on each side. Its y is left alone; it
                // stays within the groove from 0 to len less the thumb's height.
                roundRect(g, 2, 0, sw - 4, st.thumbHeight, (sw - 4) / 2);
                g.endFill();
            }
        }
    }
    // The cover's origin is the list's bottom edge: scaled up from 0 it unrolls the list upwards.
    Graphics &gm = mask->graphics();
    gm.clear();
    gm.beginFill(0);
    gm.drawRect(0, -h, w, h);
    gm.endFill();
    // At full scale the cover spans 0 to h; at half scale with h 132 it shows only 66 to 132. The
    // scale is not touched here, so a new layout keeps the list as open or closed as it was.
    mask->setY(h);
}
} // namespace CallPanelSymbols

namespace AssetSymbols {
void registerCallPanels()
{
    const CallReplyDropStyle &st = callReplyDropStyle();
    SymbolLibrary &lib = SymbolLibrary::getInstance();
    lib.registerSymbol(QStringLiteral("CallItemBut"), makeItemBut);
    lib.registerSymbol(QStringLiteral("CallSectionBut"), makeSectionBut);
    lib.registerSymbol(QStringLiteral("CallReplyDrop"), makeReplyDrop);
    // makeRow() needs arguments, so a function without any wraps it. It refers to the style object
    // itself, which must outlive the registration.
    lib.registerSymbol(QStringLiteral("CallReplyDropItemMobile"), [&st] {
        return makeRow({st.mobileWindow.width(), st.mobileSpacing}, false);
    });
    lib.registerSymbol(QStringLiteral("CallReplyDropItem"), [&st] {
        return makeRow({st.desktopWindow.width(), st.desktopSpacing}, true);
    });
    // The panels look up their inner symbols when created, so the order of these registrations
    // does not matter.
    lib.registerSymbol(QStringLiteral("CallReplyView"), makeReplyView);
    lib.registerSymbol(QStringLiteral("CallMeetMeView"), makeMeetMeView);
}
} // namespace AssetSymbols
