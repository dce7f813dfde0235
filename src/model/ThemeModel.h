#pragma once
// Loads the theme once: registers the theme pictures with the asset model and reads the theme document
// into ThemeData.

#include <QByteArray>
#include <QString>
#include <QStringList>

class ThemeModel {
    struct Token {};

public:
    static inline const QString THEME_RESOURCE = QStringLiteral(":/assets/core/theme.xml");
    static inline const QString PICTURE_RESOURCE_DIR = QStringLiteral(":/assets/core/images/");
    // The theme pictures, in the order they are registered.
    static const QStringList PICTURE_KEYS;

    explicit ThemeModel(Token) {}
    static ThemeModel &getInstance();

    // The built-in theme document and pictures.
    void initialize();
    // A given theme document (the pictures are the built-in ones). False when it is no XML.
    bool initialize(const QByteArray &themeDocument);
};
