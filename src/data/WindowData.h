#pragma once
// Geometry of one window or surface: outer size, frame paddings, the content size they leave, corner and
// shadow.

#include <QString>

class WindowData {
public:
    WindowData(const QString &windowType, double winWidth, double winHeight, double pT = 5, double pR = 9,
               double pB = 9, double pL = 5, double cornerRad = 20, double shadowBlur = 200);

    const QString &windowType() const { return _windowType; }

    double winWidth() const { return _winWidth; }
    double winHeight() const { return _winHeight; }
    // Setting the outer size derives the content size: the whole size when maximised, else less the paddings.
    void setWinWidth(double value);
    void setWinHeight(double value);

    double pT() const { return _pT; }
    double pR() const { return _pR; }
    double pB() const { return _pB; }
    double pL() const { return _pL; }
    double appWidth() const { return _appWidth; }
    double appHeight() const { return _appHeight; }
    double cornerRad() const { return _cornerRad; }
    double shadowBlur() const { return _shadowBlur; }

    unsigned bgcolor = 0;
    // Takes effect at the next setting of the outer size.
    bool isMaximized = false;
    bool isResizable = true;

private:
    QString _windowType;
    double _winWidth = 0;
    double _winHeight = 0;
    double _pT;
    double _pR;
    double _pB;
    double _pL;
    double _appWidth = 0;
    double _appHeight = 0;
    double _cornerRad;
    double _shadowBlur;
};
