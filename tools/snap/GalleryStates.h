#pragma once
// Pictures of views in the states their code puts them in (a globe mid-flight, a drop-down open), for
// the gallery beside the plain drawings. Each group of views adds its states from a file of its own.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

struct GalleryState {
    QString name; // the picture's file name, without ".png"
    std::function<QImage()> render;
};

// One per file.
void addPreloaderStates(std::vector<GalleryState> &states);
void addButtonStates(std::vector<GalleryState> &states);
void addScrollStates(std::vector<GalleryState> &states);
void addDropDownStates(std::vector<GalleryState> &states);
void addToolTipStates(std::vector<GalleryState> &states);
void addDataGridStates(std::vector<GalleryState> &states);
void addDesktopGridStates(std::vector<GalleryState> &states);
void addTouchScrollStates(std::vector<GalleryState> &states);
void addContentFrameStates(std::vector<GalleryState> &states);

inline std::vector<GalleryState> galleryStates()
{
    std::vector<GalleryState> states;
    addPreloaderStates(states);
    addButtonStates(states);
    addScrollStates(states);
    addDropDownStates(states);
    addToolTipStates(states);
    addDataGridStates(states);
    addDesktopGridStates(states);
    addTouchScrollStates(states);
    addContentFrameStates(states);
    return states;
}
