#pragma once
// The "About" section: the logo, the version and build date, the maker's contacts, the mail link, and
// SUBMIT LOG (hidden until the version line is clicked) that posts the diagnostic log.

#include "platform/display/TextNode.h"
#include "view/main/MainSectionView.h"
#include "view/widget/ControlBinding.h"
#include "view/widget/GenButView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class SmartURLLoader;

class AboutView : public MainSectionView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("About");

    explicit AboutView(DisplayNode *parent = nullptr);
    // A new section drawn as "About"; nullptr without the drawing.
    static AboutView *create();

    void initialize(const SectionInitData &initData) override;
    // The first intro plays the instruction overlay a moment later.
    void intro(const QVariant &data = {}) override;
    void clear() override;
    void setCurWidth(qreal w) override;
    void setCurHeight(qreal h) override;

    void instruShow();
    void instruHide();

    bool isHideMode() const { return _bolHideMode; }
    bool isShowingVersion() const { return _bolShowingVersion; }
    bool isInstructionsPending() const { return _bolInstruPending; }
    int passCount() const { return _numPassCount; }
    // Log posts still waiting for their answer.
    int pendingPosts() const { return int(_loaders.size()); }

    // The website line, the e-mail text (both HTML of plain values) and the mail link of an address.
    static QString formatWebsite(const QString &url);
    static QString formatEmail(const QString &email);
    static QUrl mailLink(const QString &email);
    // The form field of the log post.
    static QString logBody(const QStringList &lines);

    // Drawn parts.
    QPointer<DisplayNode> mcInside, mcLogo, mcLeft, mcRight, mcSupport, mcEmail, mcInstructions, mcArrow;
    QPointer<GenButView> mcSubmitLog;
    QPointer<TextNode> txtVersion, txtWebsite, txtCopyright;

private:
    void layout();
    void placeLogo();
    void setButtonLabel(const QString &label);
    void versionClicked();
    void emailClicked();
    void submitLog();
    void postEnded(SmartURLLoader *loader);
    void instruStep();

    QString _strVersion, _strBuildDate;
    QString _strUrl, _strSupport, _strEmail, _strCopyright;
    QPointer<ControlBinding> _versionControl, _emailControl;
    QList<SmartURLLoader *> _loaders;
    bool _bolHideMode = false;
    bool _bolShowingVersion = true;
    bool _bolInstruPending = true;
    bool _bolIntroSeen = false;
    int _numPassCount = 0;
};
