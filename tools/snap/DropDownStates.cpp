// The drop-down selector closed, open and with a row under the pointer on the dark chrome, and each
// owner's row alone on the panel: an even and an odd row at rest, and a lit row.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "assets/style/DropDownStyle.h"
#include "data/MainData.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/widget/DropDownItemView.h"
#include "view/widget/DropDownView.h"
#include "view/widget/ItemClasses.h"

namespace {
// Draws the drop-down selector and single rows of its item classes, each in a chosen state.
// selector builds the whole control, sizes the stage to fit it and uses the pointer to open it and
// to light a row; row does the same for one item without a selector around it. Both turn the
// static animation and mobile flags off for the length of the picture and then restore them. The
// manual clock is never advanced here, so the pictures rely on changes taking effect at once.
enum class Look { Closed, Open, OpenOver };

// The selector tapped open (or not) and the pointer brought over the second row, at the end of each
// slide and fade.
QImage selector(const QString &itemClass, const DropDownItemList &items, int chosen, Look look)
{
    ItemClasses::registerAll();
    Clock::useManual();
    const bool keepAnimate = MainData::ANIMATE, keepMobile = MainData::MOBILE;
    // With animation off, the tap below leads straight to the open state, with no time to be
    // passed first.
    MainData::ANIMATE = false;
    MainData::MOBILE = false;
    QImage img;
    {
        const int margin = 16;
        // Created before the stage, because the stage's height depends on how tall the open panel
        // will be.
        DropDownView *d = DropDownView::create();
        d->initialize([](const DropDownItemData &) {}, 215, 37, 18, itemClass, {0, 0, 215, 36},
                      QStringLiteral("Select an Account"));
        d->populate(items, chosen);
        // The open panel starts 18 down, at half the field's height, hence 18 plus its own height.
        // Rounding up keeps a last part of a pixel in the picture: 150.5 would give 169.
        const int h = look == Look::Closed ? 36 : int(std::ceil(18 + d->panelHeight(int(items->size()))));
        Stage stage(215 + 2 * margin, h + 2 * margin);
        stage.setBackground(QColor::fromRgb(Style::Slate800));
        stage.root()->addChild(d);
        d->setPos(margin, margin);
        if (look != Look::Closed) {
            // A point inside the field, 100 across and half of its 36 down, mapped to the stage
            // after the selector has been placed.
            const QPointF field = d->localToGlobal({100, 18});
            stage.pointerMove(field);
            stage.pointerPress(field);
            stage.pointerRelease(field);
        }
        // A list with fewer than two items has no second row, and the picture is then the plain
        // open one. The pointer only moves there, so the row lights up without being chosen.
        if (look == Look::OpenOver && d->rows().size() > 1) {
            DropDownItemView *row = d->rows()[1];
            stage.pointerMove(row->localToGlobal(row->contentBounds().center()));
        }
        img = stage.render();
        d->clear();
    }
    MainData::ANIMATE = keepAnimate;
    MainData::MOBILE = keepMobile;
    Clock::useReal();
    return img;
}

// Draws one item by itself. The index decides between the even and the odd look, and lit brings
// the pointer over the row.
QImage row(const QString &itemClass, int index, bool lit)
{
    ItemClasses::registerAll();
    Clock::useManual();
    const bool keepAnimate = MainData::ANIMATE, keepMobile = MainData::MOBILE;
    MainData::ANIMATE = false;
    MainData::MOBILE = false;
    QImage img;
    {
        DropDownItemView *r = DropDownItemView::create(itemClass);
        r->initialize(index, {QStringLiteral("Front desk 5551234"), QStringLiteral("12")},
                      [](DropDownItemView *) {});
        const int margin = 10;
        // Read before the stage exists, since the stage is sized from it. The bounds are in the
        // row's own coordinates, so their centre still holds after the row is moved to the margin.
        const QRectF b = r->contentBounds();
        Stage stage(int(std::ceil(b.width())) + 2 * margin, int(std::ceil(b.height())) + 2 * margin);
        stage.setBackground(QColor::fromRgb(dropDownStyle().panelFill));
        stage.root()->addChild(r);
        r->setPos(margin, margin);
        if (lit)
            stage.pointerMove(r->localToGlobal(b.center()));
        img = stage.render();
        r->clear();
    }
    // Restored after the block, so the row is initialized, drawn and cleared under the same flags.
    MainData::ANIMATE = keepAnimate;
    MainData::MOBILE = keepMobile;
    Clock::useReal();
    return img;
}

// Makes a new list at each call, so no two pictures share their items.
DropDownItemList accounts()
{
    return std::make_shared<QList<DropDownItemData>>(
        QList<DropDownItemData>{{QStringLiteral("Office"), QStringLiteral("11")},
                                {QStringLiteral("Home line"), QStringLiteral("12")},
                                {QStringLiteral("Night desk"), QStringLiteral("13")}});
}

DropDownItemList filters()
{
    return std::make_shared<QList<DropDownItemData>>(
        QList<DropDownItemData>{{QStringLiteral("All Messages"), QStringLiteral("all")},
                                {QStringLiteral("Voicemail"), QStringLiteral("vm")},
                                {QStringLiteral("Recordings"), QStringLiteral("rec")},
                                {QStringLiteral("Faxes"), QStringLiteral("fax")},
                                {QStringLiteral("SMS"), QStringLiteral("sms")}});
}
} // namespace

void addDropDownStates(std::vector<GalleryState> &states)
{
    // -1 is no place in the list, so no account is chosen; the entries that pass 0 have Office
    // chosen.
    states.push_back(
        {"DropDownView-default", [] { return selector("MainDropDownItem", accounts(), -1, Look::Closed); }});
    states.push_back(
        {"DropDownView-closed", [] { return selector("MainDropDownItem", accounts(), 0, Look::Closed); }});
    states.push_back(
        {"DropDownView-open", [] { return selector("MainDropDownItem", accounts(), 0, Look::Open); }});
    states.push_back({"DropDownView-open-over",
                      [] { return selector("MainDropDownItem", accounts(), 0, Look::OpenOver); }});
    // Unlike the other entry whose name ends in open, this one also has the pointer over the
    // second row, Voicemail.
    states.push_back({"DropDownView-mailbox-open",
                      [] { return selector("MailboxDropDownItem", filters(), 0, Look::OpenOver); }});
    // Gives three entries for each class, nine in all. The lambdas run long after the loop has
    // ended, so they must hold name by value; a reference would point to a string that is gone.
    for (const QString name : {"MainDropDownItem", "MailboxDropDownItem", "MakeACallDropItem"}) {
        states.push_back({"DropDownItemView-" + name + "-even", [name] { return row(name, 0, false); }});
        states.push_back({"DropDownItemView-" + name + "-odd", [name] { return row(name, 1, false); }});
        // The lit row has index 0, so it differs from the even picture only by the pointer.
        states.push_back({"DropDownItemView-" + name + "-lit", [name] { return row(name, 0, true); }});
    }
}
