// The push buttons and the text field in the states a person brings about, on a white panel: at rest,
// under the desktop pointer, pressed on the touch surface, disabled (gone), and the field typed into.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "platform/display/InputTextNode.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/widget/GenButView.h"
#include "view/widget/InputView.h"

namespace {
// Renders single widgets on small white stages cut to their size. addButtonStates crosses four
// kinds of button with four looks, and each closure calls button, which sets the presentation
// flags, applies at most one input and takes the picture. The text field goes through the simpler
// field, which needs neither the manual clock nor the flags.
enum class Look { Up, Over, Pressed, Disabled };

QImage button(const QString &label, const QString &icon, const QString &colour, Look look)
{
    Clock::useManual();
    const bool keepAnimate = MainData::ANIMATE, keepMobile = MainData::MOBILE;
    MainData::ANIMATE = false; // the look at its end
    // Only the pressed look uses the touch presentation. The flag is set before the button is
    // created, so the button is built under it.
    MainData::MOBILE = look == Look::Pressed;
    QImage img;
    {
        GenButView *b = GenButView::create();
        b->initialize(
            label, [] {}, icon, colour);
        const int margin = 16;
        // The button is initialized before the stage exists because its size decides the stage's.
        // The height is rounded up so the lower margin is not cut: 30.4 gives 31 + 32 = 63.
        Stage stage(int(b->curWidth()) + 2 * margin, int(std::ceil(b->height())) + 2 * margin);
        stage.setBackground(QColor::fromRgb(Style::PanelWhite));
        stage.root()->addChild(b);
        b->setPos(margin, margin);
        // Taken after setPos, since the conversion to stage coordinates includes the button's
        // position.
        const QPointF middle = b->localToGlobal({b->curWidth() / 2, b->height() / 2});
        // The up look gets no input. The pressed look gets no release, so the picture shows the
        // button still held down.
        if (look == Look::Over)
            stage.pointerMove(middle);
        else if (look == Look::Pressed)
            stage.pointerPress(middle);
        else if (look == Look::Disabled)
            b->buttonDisable();
        img = stage.render();
        b->clear();
    }
    // The flags go back only after the block has destroyed the stage.
    MainData::ANIMATE = keepAnimate;
    MainData::MOBILE = keepMobile;
    Clock::useReal();
    return img;
}

QImage field(const QString &value, bool password)
{
    QImage img;
    // The width is the field's 268 plus 16 on either side.
    Stage stage(300, 64);
    stage.setBackground(QColor::fromRgb(Style::PanelWhite));
    InputView *in = InputView::create();
    stage.root()->addChild(in);
    in->setPos(16, 16);
    in->initialize(268, value, password);
    return stage.render();
}
} // namespace

void addButtonStates(std::vector<GalleryState> &states)
{
    struct Kind {
        QString name, label, icon, colour;
    } kinds[] = {
        {"green", "SAVE CHANGES", "save", "green"},
        {"red", "DELETE", "delete", "red"},
        {"label", "MARK READ", "", "green"},
        {"refresh", "", "refresh", "green"},
    };
    const std::pair<Look, QString> looks[] = {
        {Look::Up, "up"}, {Look::Over, "over"}, {Look::Pressed, "pressed"}, {Look::Disabled, "disabled"}};
    // Gives 4 x 4 = 16 pictures, named like "GenButView-green-up". The closures run after this
    // function has returned, so they copy the kind and the look.
    for (const Kind &k : kinds)
        for (const auto &[look, lookName] : looks)
            states.push_back({"GenButView-" + k.name + "-" + lookName,
                              [k, look = look] { return button(k.label, k.icon, k.colour, look); }});
    states.push_back({"InputView-empty", [] { return field({}, false); }});
    states.push_back({"InputView-text", [] { return field("Office line 2", false); }});
    states.push_back({"InputView-password", [] { return field("s3cret", true); }});
}
