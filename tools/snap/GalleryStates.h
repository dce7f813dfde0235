/*
 * Gathers the gallery's pictures as pairs of a file name and a function that draws the image.
 * galleryStates() makes one vector and hands it by reference to each add function in turn, and
 * they append their entries to it. An entry holds a function, not a finished image, so a picture
 * is drawn when its render is called.
 */
#pragma once
// Pictures of views in the states their code puts them in (a globe mid-flight, a drop-down open), for
// the gallery beside the plain drawings. Each group of views adds its states from a file of its own.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

struct GalleryState {
    // Nothing here checks for duplicates, so two entries with the same name would claim the same
    // file name.
    QString name; // the picture's file name, without ".png"
    // Takes no arguments, so a state's settings have to be captured or written into the function
    // itself.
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
void addHeaderStates(std::vector<GalleryState> &states);
void addMessageBarStates(std::vector<GalleryState> &states);
void addSurfaceStates(std::vector<GalleryState> &states);
void addSetupStates(std::vector<GalleryState> &states);
void addCallPanelStates(std::vector<GalleryState> &states);
void addActiveCallStates(std::vector<GalleryState> &states);
void addCallTransferStates(std::vector<GalleryState> &states);
void addCallCardStates(std::vector<GalleryState> &states);
void addConferenceCardStates(std::vector<GalleryState> &states);
void addConferenceTableStates(std::vector<GalleryState> &states);
void addAboutStates(std::vector<GalleryState> &states);
void addConferenceListStates(std::vector<GalleryState> &states);
void addMakeACallStates(std::vector<GalleryState> &states);
void addMailboxStates(std::vector<GalleryState> &states);
void addConferenceStates(std::vector<GalleryState> &states);

// Being inline, it can sit in a header that several source files include. A new group needs both a
// declaration above and a call here: without the call the program still compiles, but the group's
// pictures are absent from the list.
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
    addHeaderStates(states);
    addMessageBarStates(states);
    addSurfaceStates(states);
    addSetupStates(states);
    addCallPanelStates(states);
    addActiveCallStates(states);
    addCallTransferStates(states);
    addCallCardStates(states);
    addConferenceCardStates(states);
    addConferenceTableStates(states);
    addAboutStates(states);
    addConferenceListStates(states);
    addMakeACallStates(states);
    addMailboxStates(states);
    addConferenceStates(states);
    return states;
}
