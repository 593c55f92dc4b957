#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

// The sample story's pictures, drawn by code: landscapes through the seasons, a night sky, and a few
// pictures of pure shapes and colours, some of them upright.
struct SamplePicture {
    QString file; // file name, without folder
    QString legend;
    QStringList values; // the twelve characteristic values, "-" where none
    QImage image;
};

QVector<SamplePicture> drawSamplePictures();
