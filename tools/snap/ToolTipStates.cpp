// The pointer tooltip as it shows over a white content panel (near the pointer in the upper half, above
// it in the lower half, a caller's name as plain text, a name wider than a narrow window cut), and the
// themed surface background with rounded corners and inner shadow, and square without one.

#include "GalleryStates.h"

#include "assets/Style.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "dispatcher/MainDispatcher.h"
#include "event/WindowEvent.h"
#include "model/AssetModel.h"
#include "platform/display/Stage.h"
#include "platform/time/Clock.h"
#include "view/widget/BGView.h"
#include "view/widget/ToolTipView.h"

namespace {
QImage tip(int w, int h, const QPointF &pointer, const QString &text)
{
    Clock &clock = Clock::useManual();
    const bool keepAnimate = MainData::ANIMATE;
    MainData::ANIMATE = false; // shown at its end
    QImage img;
    {
        Stage stage(w, h);
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        auto *panel = new DisplayNode(QStringLiteral("panel"), stage.root());
        panel->graphics().beginFill(Style::PanelWhite);
        panel->graphics().drawRect(0, 0, w, h);
        panel->graphics().endFill();
        auto *top = new DisplayNode(QStringLiteral("top"), stage.root());
        auto *t = new ToolTipView(top);
        t->initialize();
        stage.pointerMove(pointer);
        MainDispatcher::dispatchEvent(WindowEvent(WindowEvent::TOOL_TIP_SHOW, panel, {{"msg", text}}));
        clock.advance(1000);
        img = stage.render();
    }
    MainData::ANIMATE = keepAnimate;
    Clock::useReal();
    return img;
}

QImage background(qreal radius, qreal blur)
{
    AssetModel &assets = AssetModel::getInstance();
    const bool hadPicture = !assets.getTheme(ThemeData::ASSET_MAIN_BG).isNull();
    if (!hadPicture)
        assets.addThemeAsset(ThemeData::ASSET_MAIN_BG,
                             QImage(QStringLiteral(":/assets/core/images/mainbg.png")));
    QImage img;
    {
        const int margin = 24;
        Stage stage(360 + 2 * margin, 240 + 2 * margin);
        stage.setBackground(QColor::fromRgb(Style::Slate900));
        auto *bg = new BGView(stage.root());
        bg->setPos(margin, margin);
        bg->initialize(radius, blur);
        bg->setCurWidth(360);
        bg->setCurHeight(240);
        img = stage.render();
    }
    if (!hadPicture)
        assets.reset();
    return img;
}
} // namespace

void addToolTipStates(std::vector<GalleryState> &states)
{
    states.push_back({"ToolTipView-upper-left", [] { return tip(360, 200, {40, 40}, "Voicemail"); }});
    states.push_back({"ToolTipView-lower-right", [] {
                          return tip(360, 200, {330, 170}, "Call Recordings");
                      }});
    states.push_back({"ToolTipView-caller-plain", [] {
                          return tip(360, 200, {180, 60}, "<b>Bob</b> & Alice \"Front desk\"");
                      }});
    states.push_back({"ToolTipView-wide-cut", [] {
                          return tip(240, 120, {200, 40}, "A caller name far too long for this small window");
                      }});
    states.push_back({"BGView-rounded-shadow", [] { return background(16, 12); }});
    states.push_back({"BGView-square", [] { return background(0, 0); }});
}
