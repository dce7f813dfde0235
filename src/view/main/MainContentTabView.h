#pragma once
// One button of the content frame's tab column, with its selected-state overlay (which the frame puts
// into its front layer).

#include "platform/display/TextNode.h"
#include "view/widget/ControlView.h"

#include <QPointer>

class MainContentTabView : public ControlView {
    Q_OBJECT
public:
    static inline const QString SYMBOL = QStringLiteral("MainContentTab");
    static inline const QString SYMBOL_SELECT = QStringLiteral("MainContentTabSelect");

    using Action = std::function<void(MainContentTabView *)>;

    explicit MainContentTabView(DisplayNode *parent = nullptr);
    // A new tab drawn as "MainContentTab", with its overlay drawn as "MainContentTabSelect".
    static MainContentTabView *create();

    // Sends TAB_CLICKED with the tab as origin on every click, then runs the action with the tab.
    void initialize(const QString &label, Action action);

    void select();
    void deselect();
    void over(int durationMs = -1); // -1: the style's slide
    void out();
    void tabDisable();
    void tabEnable();
    void buttonEnable();
    void buttonDisable();
    void clear() override;

    bool isMini() const { return _bolMini; }
    void setIsMini(bool on);
    QString label() const { return _strLabel; }
    DisplayNode *selectedTab() const { return _selectedTab; }
    bool selected() const { return _bolSelected; }
    bool isTabEnabled() const { return _bolTabEnabled; }

    // Placed parts.
    QPointer<DisplayNode> mcInside;
    QPointer<DisplayNode> mcIcon;
    QPointer<DisplayNode> mcBG;
    QPointer<TextNode> txtLabel;

protected:
    void highlightChanged(bool on) override;

private:
    void clicked();
    void placeText(TextNode *text);

    QPointer<DisplayNode> _selectedTab;
    Action _action;
    QString _strLabel;
    bool _bolMini = false;
    bool _bolSelected = false;
    bool _bolTabEnabled = true;
};
