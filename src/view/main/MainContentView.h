#pragma once
// The content frame under the header: the section tabs on the left and the white panel on the right in
// which one section at a time shows. It builds every section once and switches them by tab.

#include "platform/display/DisplayNode.h"
#include "view/main/MainContentTabView.h"
#include "view/main/MainSectionView.h"

#include <QMap>
#include <QPointer>
#include <QVariantMap>

class BasicEvent;
#include "data/SaveData.h"

class MainContentView : public DisplayNode {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MainContent");

    explicit MainContentView(DisplayNode *parent = nullptr);
    // The sections are cleared before they go with the frame.
    ~MainContentView() override;

    // The owner sets whiteWidth and whiteHeight before.
    void initialize(SaveData *saveData, const QVariantMap &extraData = {});
    // Activation record {tab, data, isNew}, all optional: the named tab, or the start section the first
    // time in this run.
    void intro(const QVariantMap &activation = {});
    // Every tab but "Accounts" dims and stops answering, or comes back; the shown section stays.
    void tabsDisable();
    void tabsEnable();
    void resize();
    void refreshSize();
    // Takes the tabs and overlays off and clears them; the sections stay.
    void clear();
    void refreshSaveToContent();

    qreal whiteWidth() const { return _numWhiteWidth; }
    void setWhiteWidth(qreal w) { _numWhiteWidth = w; }
    qreal whiteHeight() const { return _numWhiteHeight; }
    void setWhiteHeight(qreal h) { _numWhiteHeight = h; }
    bool isMini() const { return _bolMini; }
    void setIsMini(bool on);
    qreal curX() const { return _numCurX; }
    void setCurX(qreal x);
    qreal curY() const { return _numCurY; }
    void setCurY(qreal y);
    qreal paddingLeft() const;
    qreal paddingRight() const;
    qreal paddingTop() const;
    qreal paddingBottom() const;
    const QMap<QString, MainSectionView *> &sections() const { return _sections; }

    const QList<MainContentTabView *> &tabs() const { return _tabs; }
    MainContentTabView *tab(const QString &label) const;
    MainContentTabView *selectedTab() const { return _selectedTab; }
    MainSectionView *shownSection() const { return _shownSection; }
    DisplayNode *whiteBox() const { return _whiteBox; }
    DisplayNode *whiteCover() const { return _whiteCover; }

    // Drawn parts.
    QPointer<DisplayNode> mcShadowLeft, mcShadowRight, mcFrontTabs, mcBG, mcBackTabs, mcContainer;

protected:
    // A new section of the named class (by its drawn symbol); called once per section at set-up.
    virtual MainSectionView *makeSection(const QString &name, const QString &symbol);

private:
    void switchTo(MainContentTabView *tab, const QVariant &data);
    void drawPanel();
    void moveTo();
    void _recieveTabClicked(const BasicEvent &event);
    void _recieveImportAllSettings(const BasicEvent &event);

    QPointer<SaveData> _saveData;
    QVariantMap _extraData;
    QMap<QString, MainSectionView *> _sections;
    QList<MainContentTabView *> _tabs;
    QPointer<MainContentTabView> _selectedTab;
    QPointer<MainSectionView> _shownSection;
    QPointer<DisplayNode> _whiteBox, _whiteCover;
    qreal _numWhiteWidth = 0, _numWhiteHeight = 0;
    qreal _numCurX = 0, _numCurY = 0;
    bool _bolMini = false;
};
