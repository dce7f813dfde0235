/*
 * Keeps a window's content size in step with its outer size, as each setter recomputes its own
 * axis.
 */
#include "data/WindowData.h"

WindowData::WindowData(const QString &windowType, double winWidth, double winHeight, double pT, double pR,
                       double pB, double pL, double cornerRad, double shadowBlur)
    : _windowType(windowType), _pT(pT), _pR(pR), _pB(pB), _pL(pL), _cornerRad(cornerRad),
      _shadowBlur(shadowBlur)
{
    // Needs the paddings already set: width 800 with pL 5 and pR 9 leaves 786.
    setWinWidth(winWidth);
    setWinHeight(winHeight);
}

void WindowData::setWinWidth(double value)
{
    _winWidth = value;
    _appWidth = isMaximized ? value : value - _pL - _pR;
}

void WindowData::setWinHeight(double value)
{
    _winHeight = value;
    _appHeight = isMaximized ? value : value - _pT - _pB;
}
