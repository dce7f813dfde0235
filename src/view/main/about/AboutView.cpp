/*
 * Fills the drawn parts of the section with theme and build data and places them by shares of its
 * height. initialize finds the parts and sets _bolHideMode, which then decides the texts, the
 * positions and whether the version line reacts to clicks. The first intro starts a delayed chain,
 * instruShow, instruStep, instruHide, that moves an arrow through completion callbacks. submitLog
 * and postEnded share _loaders to know when the button label may return, and clear stops tweens,
 * delays and posts alike.
 */
#include "view/main/about/AboutView.h"

#include "assets/style/AboutStyle.h"
#include "data/MainData.h"
#include "data/ThemeData.h"
#include "model/AssetModel.h"
#include "platform/anim/Delay.h"
#include "platform/anim/Tween.h"
#include "platform/display/BitmapNode.h"
#include "platform/display/TextNode.h"
#include "platform/shell/AppShell.h"
#include "util/SmartURLLoader.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/GenButView.h"
#include "view/widget/SymbolView.h"

#include <cmath>

namespace {
// Halves go up for negative values too: -2.5 gives -2, where std::round would give -3.
qreal roundHalfUp(qreal v)
{
    return std::floor(v + 0.5);
}

// Plain values pass through here before they join HTML text, so that a "<" or "&" in them is shown
// and not parsed.
QString esc(const QString &plain)
{
    return plain.toHtmlEscaped();
}

// Opens the tag and leaves it open; the caller has to append the closing one.
QString font(const QString &hex)
{
    return QStringLiteral("<font color='") + hex + QStringLiteral("'>");
}

// Keeps an auto-sized text on the section's centre line.
void centre(TextNode *t)
{
    // x is counted from the parent's centre line, so a text 101 wide goes to -51. Call this again
    // after each change of text or font size, since the width changes with them.
    if (t)
        t->setX(-roundHalfUp(t->width() / 2));
}
} // namespace

AboutView::AboutView(DisplayNode *parent) : MainSectionView(parent) {}

AboutView *AboutView::create()
{
    return SymbolView::create<AboutView>(SYMBOL);
}

// Can run again after clear: parts are looked up anew, but the button is adopted and the two
// control bindings are created just once, then enabled again.
void AboutView::initialize(const SectionInitData &initData)
{
    MainSectionView::initialize(initData);
    const AboutStyle &st = aboutStyle();
    // A dotted path reaches a part nested inside another. Later code tests these pointers, as a
    // drawing may lack a part.
    mcInside = part(QStringLiteral("mcInside"));
    mcLogo = part(QStringLiteral("mcInside.mcLogo"));
    mcLeft = part(QStringLiteral("mcLeft"));
    mcRight = part(QStringLiteral("mcRight"));
    mcSupport = part(QStringLiteral("mcInside.mcSupport"));
    mcEmail = part(QStringLiteral("mcInside.mcEmail"));
    mcInstructions = part(QStringLiteral("mcInstructions"));
    mcArrow = part(QStringLiteral("mcInstructions.mcArrow"));
    txtVersion = partAs<TextNode>(QStringLiteral("mcInside.txtVersion"));
    txtWebsite = partAs<TextNode>(QStringLiteral("mcInside.txtWebsite"));
    txtCopyright = partAs<TextNode>(QStringLiteral("mcInside.txtCopyright"));
    if (!mcSubmitLog)
        mcSubmitLog = GenButView::adopt(part(QStringLiteral("mcInside.mcSubmitLog")));

    // Both lines are prepared here because versionClicked swaps them in the same text field.
    _strVersion = font(st.highlightHex) + QStringLiteral("VERSION</font> ") + esc(MainData::APP_VERSION);
    _strBuildDate = font(st.highlightHex) + QStringLiteral("BUILD DATE:</font> ") + esc(MainData::BUILD_DATE);
    const QVariantMap &about = ThemeData::ABOUT_DATA;
    _strUrl = about.value(QStringLiteral("url")).toString();
    _strSupport = about.value(QStringLiteral("support")).toString();
    _strEmail = about.value(QStringLiteral("email")).toString();
    _strCopyright = about.value(QStringLiteral("copyright")).toString();
    // Two empty values count as equal as well, so a theme without contacts also lands in hide
    // mode.
    _bolHideMode = _strSupport == _strEmail;
    _bolShowingVersion = true;

    if (txtVersion) {
        txtVersion->setFontSize(st.versionSize);
        txtVersion->setHtmlText(_strVersion);
    }
    if (txtCopyright)
        txtCopyright->setText(_strCopyright);
    if (mcSupport) {
        mcSupport->setVisible(!_strSupport.isEmpty());
        mcSupport->setMouseEnabled(false);
        mcSupport->setMouseChildren(false);
        if (auto *value = mcSupport->partAs<TextNode>(QStringLiteral("txtValue")))
            value->setText(_strSupport);
    }
    // In hide mode an e-mail equal to the support text would only repeat it.
    if (mcEmail) {
        mcEmail->setVisible(!_strEmail.isEmpty() && !_bolHideMode);
        // With its children deaf to the pointer, a click lands on mcEmail itself, which carries
        // the mail action.
        mcEmail->setMouseChildren(false);
    }

    if (mcSubmitLog) {
        mcSubmitLog->initialize(
            st.submitLabel, [this] { submitLog(); }, {}, QStringLiteral("green"), st.buttonWidth);
        // Sets the label once more to centre it by the same rule as the later "sending" label.
        setButtonLabel(st.submitLabel);
    }
    if (_bolHideMode) {
        // Hide mode has no version toggle, so the build date takes the website line and the button
        // is not faded out.
        if (txtWebsite) {
            txtWebsite->setFontSize(st.buildDateHideSize);
            txtWebsite->setHtmlText(_strBuildDate);
        }
    } else {
        if (mcSubmitLog)
            mcSubmitLog->setAutoAlpha(0);
        if (txtWebsite) {
            txtWebsite->setFontSize(st.websiteSize);
            txtWebsite->setHtmlText(formatWebsite(_strUrl));
        }
        if (mcEmail)
            if (auto *value = mcEmail->partAs<TextNode>(QStringLiteral("txtValue")))
                value->setHtmlText(formatEmail(_strEmail));
    }
    if (mcInstructions) {
        mcInstructions->setVisible(true);
        mcInstructions->setAlpha(0);
    }
    placeLogo();

    // One binding per text, however often initialize runs; a second one would answer the same
    // click twice and flip the line straight back.
    if (txtVersion && !_versionControl) {
        txtVersion->setMouseEnabled(true);
        _versionControl = new ControlBinding(txtVersion);
        _versionControl->setLookTarget(nullptr);
        _versionControl->setAction([this] { versionClicked(); });
    }
    if (_versionControl) {
        _versionControl->enable();
        txtVersion->setHandCursor(false); // a text to read and copy, not a button
    }
    if (mcEmail && !_emailControl) {
        _emailControl = new ControlBinding(mcEmail);
        _emailControl->setAction([this] { emailClicked(); });
    }
    if (_emailControl)
        _emailControl->enable();
    layout();
}

void AboutView::placeLogo()
{
    if (!mcLogo)
        return;
    const AboutStyle &st = aboutStyle();
    // The old bitmap and plate go before the new logo is checked, so a second call neither stacks
    // logos nor keeps one the theme no longer has.
    mcLogo->removeChildren();
    mcLogo->graphics().clear();
    const QImage logo = AssetModel::getInstance().getTheme(ThemeData::ASSET_LOGO_BIG);
    if (logo.isNull())
        return;
    const qreal w = logo.width(), h = logo.height();
    // Centred across the anchor, its bottom edge on it, on a plate of the chrome's slate.
    Graphics &g = mcLogo->graphics();
    g.lineStyle(1, st.plateEdge, 1);
    g.beginFill(st.plate);
    // The half-pixel inset keeps the 1-pixel outline inside the plate. Without padding, a logo 200
    // wide gets a rectangle from -99.5 to 99.5, and the stroke covers -100 to 100.
    g.drawRoundRect(roundHalfUp(-w / 2) - st.platePadX + 0.5, -h - st.platePadY + 0.5,
                    w + 2 * st.platePadX - 1, h + 2 * st.platePadY - 1, 2 * st.plateRadius);
    g.endFill();
    auto *bitmap = new BitmapNode(logo, QStringLiteral("mcBitmap"), mcLogo);
    bitmap->setSmoothing(true);
    bitmap->setMouseEnabled(false);
    // Uses the same rounding as the plate, so both shift together for odd widths: 101 puts the
    // left edge of each at -50 before padding.
    bitmap->setPos(roundHalfUp(-w / 2), -h);
}

void AboutView::setCurWidth(qreal w)
{
    MainSectionView::setCurWidth(w);
    layout();
}

void AboutView::setCurHeight(qreal h)
{
    MainSectionView::setCurHeight(h);
    layout();
}

// Works from the current size alone and keeps no state between runs, so it can be repeated after
// any change of size or mode.
void AboutView::layout()
{
    const AboutStyle &st = aboutStyle();
    const qreal w = curWidth(), h = curHeight();
    // A share of 0.25 at a height of 502 gives 125.5, hence 126.
    auto at = [h](qreal share) { return roundHalfUp(h * share); };
    // The origin of mcInside sits on the centre line with y at 0. That is why centre() can work
    // around x = 0 and the shares of the full height can serve directly as y inside it.
    if (mcInside)
        mcInside->setPos(roundHalfUp(w / 2), 0);
    if (mcLogo)
        mcLogo->setY(at(st.logoShare));
    if (txtVersion) {
        txtVersion->setY(at(st.versionShare));
        centre(txtVersion);
    }
    if (mcSubmitLog)
        mcSubmitLog->setY(at(_bolHideMode ? st.buttonHideShare : st.buttonShare));
    if (txtWebsite) {
        txtWebsite->setY(at(_bolHideMode ? st.websiteHideShare : st.websiteShare));
        centre(txtWebsite);
    }
    const qreal supportY = at(_bolHideMode ? st.supportHideShare : st.supportShare);
    if (mcSupport)
        mcSupport->setY(supportY);
    // The e-mail hangs at a fixed distance below the support line, so the pair keeps its spacing
    // at any height.
    if (mcEmail)
        mcEmail->setY(supportY + st.emailBelowSupport);
    if (txtCopyright) {
        txtCopyright->setY(at(_bolHideMode ? st.copyrightHideShare : st.copyrightShare));
        centre(txtCopyright);
    }
    // Low sections get a fixed line height in place of a share; a height exactly at the limit
    // already uses the share.
    const qreal sideHeight = h < st.sideLowBelow ? st.sideLowHeight : roundHalfUp(h * st.sideHeightShare);
    const qreal in = roundHalfUp(w * st.sideInShare);
    for (DisplayNode *sideNode : {mcLeft.data(), mcRight.data()}) {
        if (!sideNode)
            continue;
        // The sides mirror each other: with a width of 1000 and an inset of 50 they stand at 50
        // and 950.
        sideNode->setPos(sideNode == mcLeft ? in : w - in, roundHalfUp(h / 2));
        if (DisplayNode *line = sideNode->part(QStringLiteral("mcLine")))
            line->setHeight(sideHeight);
    }
}

void AboutView::setButtonLabel(const QString &label)
{
    if (!mcSubmitLog || !mcSubmitLog->txtLabel)
        return;
    TextNode *t = mcSubmitLog->txtLabel;
    t->setText(label);
    // The text has to be set first, because its new width decides the position: a button 180 wide
    // and a label 101 wide give 39.5, hence 40.
    t->setX(roundHalfUp((mcSubmitLog->curWidth() - t->width()) / 2));
}

void AboutView::versionClicked()
{
    // In hide mode the build date already stands in the website line, so there is nothing to swap.
    if (_bolHideMode || !txtVersion)
        return;
    const AboutStyle &st = aboutStyle();
    // The flag still describes the line as it was before the click and is flipped afterwards. The
    // first click therefore shows the build date and fades the button in, and the next one
    // reverses both.
    if (_bolShowingVersion) {
        txtVersion->setFontSize(st.buildDateSize);
        txtVersion->setHtmlText(_strBuildDate);
        if (mcSubmitLog)
            Tween::to(mcSubmitLog, st.versionFadeMs, {{"autoAlpha", 1}});
    } else {
        txtVersion->setFontSize(st.versionSize);
        txtVersion->setHtmlText(_strVersion);
        if (mcSubmitLog)
            Tween::to(mcSubmitLog, st.versionFadeMs, {{"autoAlpha", 0}});
    }
    _bolShowingVersion = !_bolShowingVersion;
    centre(txtVersion);
    Tween::fromTo(txtVersion, st.versionFadeMs, {{"alpha", 0, 1}});
}

void AboutView::emailClicked()
{
    if (!_strEmail.isEmpty())
        AppShell::instance().openUrl(mailLink(_strEmail));
}

void AboutView::submitLog()
{
    const AboutStyle &st = aboutStyle();
    setButtonLabel(st.sendingLabel);
    // The section is the loader's parent, so a post still open when the section is destroyed goes
    // with it.
    auto *loader = new SmartURLLoader(this);
    // A dead endpoint must not leave the label at "SENDING..." for good.
    loader->setTimeout(st.logTimeoutMs);
    connect(loader, &SmartURLLoader::complete, this, &AboutView::postEnded);
    // Failure and success end the same way: the label returns, and the error text is dropped.
    connect(loader, &SmartURLLoader::ioError, this,
            [this](SmartURLLoader *l, const QString &) { postEnded(l); });
    // Listed before load starts, because postEnded ignores a loader it cannot find, and a signal
    // sent from within load would be lost.
    _loaders.append(loader);
    loader->load(SmartURLLoader::formPost(QUrl(MainData::URL_EMAIL_LOG),
                                          {{QStringLiteral("message"), logBody(MainData::LOG)}}));
}

void AboutView::postEnded(SmartURLLoader *loader)
{
    // A loader that has already ended, or was dropped by clear, is no longer listed; returning
    // here keeps it from being handled twice.
    if (!_loaders.removeOne(loader))
        return;
    // The call comes from the loader's own signal, so it must not be deleted on the spot.
    loader->deleteLater();
    // Posts can overlap. With two under way, the first answer leaves one in the list and the label
    // stays; the second restores it.
    if (_loaders.isEmpty())
        setButtonLabel(aboutStyle().submitLabel);
}

void AboutView::intro(const QVariant &data)
{
    MainSectionView::intro(data);
    // Stops the overlay's fade but not the arrow, whose steps go on.
    if (mcInstructions && Tween::isTweening(mcInstructions, "alpha")) {
        Tween::killOf(mcInstructions, {"alpha"});
        // A stopped fade-out would leave the played overlay half-shown for good.
        if (_numPassCount >= aboutStyle().arrowPasses)
            mcInstructions->setAutoAlpha(0);
    }
    if (!_bolIntroSeen) {
        // clear does not reset this flag, so intro schedules the overlay once per section object.
        _bolIntroSeen = true;
        Delay::call(this, aboutStyle().instruDelayMs, [this] { instruShow(); });
    }
}

void AboutView::instruShow()
{
    if (!mcInstructions || !mcArrow)
        return;
    const AboutStyle &st = aboutStyle();
    _bolInstruPending = false;
    _numPassCount = 0;
    // A restart while the arrow is moving must end the old chain first, or two chains would raise
    // the same pass counter.
    Tween::killOf(mcArrow);
    mcArrow->setY(st.arrowTop);
    Tween::to(mcInstructions, st.instruFadeMs, {{"autoAlpha", 1}});
    instruStep();
}

// One step moves the arrow down and back up, then calls itself from the completion callback. The
// count rises at the bottom but is tested back at the top, so with two passes the arrow goes down,
// up, down, up before the overlay hides.
void AboutView::instruStep()
{
    const AboutStyle &st = aboutStyle();
    if (_numPassCount >= st.arrowPasses) {
        instruHide();
        return;
    }
    Tween::to(mcArrow, st.arrowMoveMs, {{"y", st.arrowBottom}},
              {.ease = Ease::quadInOut(), .delayMs = st.arrowWaitMs, .onComplete = [this] {
                   const AboutStyle &s = aboutStyle();
                   ++_numPassCount;
                   Tween::to(mcArrow, s.arrowMoveMs, {{"y", s.arrowTop}},
                             {.ease = Ease::quadInOut(), .delayMs = s.arrowWaitMs, .onComplete = [this] {
                                  instruStep();
                              }});
               }});
}

void AboutView::instruHide()
{
    if (mcInstructions)
        Tween::to(mcInstructions, aboutStyle().instruFadeMs, {{"autoAlpha", 0}});
}

void AboutView::clear()
{
    if (mcInstructions)
        Tween::killOf(mcInstructions, {"alpha"});
    if (_versionControl)
        _versionControl->disable();
    if (_emailControl)
        _emailControl->disable();
    if (mcSubmitLog)
        mcSubmitLog->disableControl();
    // Nothing may call back into the section once it is cleared.
    Tween::killTree(this);
    // A pending first instruction would otherwise start on a cleared section.
    Delay::cancelOf(this);
    for (SmartURLLoader *loader : std::as_const(_loaders)) {
        loader->close();
        loader->deleteLater();
    }
    // With the list empty, a late signal from a closed loader finds no entry in postEnded and
    // leaves the label alone.
    _loaders.clear();
}

// Colours the host by its number of labels: "a" is all dark, "a.b" has a green "a", and "a.b.c"
// has a green "b" between dark ends. The dots take the dark colour.
QString AboutView::formatWebsite(const QString &url)
{
    if (url.isEmpty())
        return {};
    const AboutStyle &st = aboutStyle();
    QStringList pieces = url.split(QLatin1Char('.'));
    QString scheme;
    QString first = pieces.takeFirst();
    // The scheme is cut off after its slashes and stays outside the colour tags: "x//a" splits
    // into "x//" and "a".
    if (const qsizetype cut = first.indexOf(QStringLiteral("//")); cut >= 0) {
        scheme = first.left(cut + 2);
        first = first.mid(cut + 2);
    }
    const QString dark = font(st.darkHex), green = font(st.highlightHex), end = QStringLiteral("</font>");
    if (pieces.isEmpty())
        return esc(scheme) + dark + esc(first) + end;
    if (pieces.size() == 1)
        return esc(scheme) + green + esc(first) + end + dark + QLatin1Char('.') + esc(pieces.at(0)) + end;
    // Labels past the third stay with it, so that a longer host is shown whole.
    const QString middle = pieces.takeFirst();
    return esc(scheme) + dark + esc(first) + QLatin1Char('.') + end + green + esc(middle) + end + dark +
           QLatin1Char('.') + esc(pieces.join(QLatin1Char('.'))) + end;
}

QString AboutView::formatEmail(const QString &email)
{
    if (email.isEmpty())
        return {};
    const AboutStyle &st = aboutStyle();
    // The first "@" divides the text, so any further one stays in the domain part. Without one,
    // the value is shown escaped and uncoloured.
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    if (at < 0)
        return esc(email);
    return esc(email.left(at)) + font(st.highlightHex) + QStringLiteral("@</font>") + font(st.domainHex) +
           esc(email.mid(at + 1)) + QStringLiteral("</font>");
}

QUrl AboutView::mailLink(const QString &email)
{
    // Every character of the address that could end it or start a header ("?", "&", "#", "%") is encoded.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The address is already encoded, "a?b" being "a%3Fb" by now. Tolerant mode keeps that
    // sequence, while setPath's default mode would encode its percent sign again.
    url.setPath(QString::fromLatin1(QUrl::toPercentEncoding(email, "@")), QUrl::TolerantMode);
    // The subject is inserted as it stands, so an "&" in it must already be encoded or it would
    // begin another header.
    url.setQuery(QStringLiteral("subject=") + aboutStyle().mailSubject, QUrl::TolerantMode);
    return url;
}

// Each line ends in a line break, the last one too; an empty log still yields the heading and its
// blank line.
QString AboutView::logBody(const QStringList &lines)
{
    QString body = QStringLiteral("LOG START...\n\n");
    for (const QString &line : lines)
        body += line + QLatin1Char('\n');
    return body;
}
