// Build-time tool: renders the program's SVG icon as square PNG pictures, one per size asked for.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Reads the SVG once, creates the folder if needed, then paints each size onto its own transparent
// image and saves it under that number, so 48 gives 48.png. The first size that fails ends the run
// with 1 and leaves the pictures already written; too few arguments give 2.
int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is built, which picks its platform then; offscreen lets
    // the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_program_icons icon.svg folder size...\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (!renderer.isValid() || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot render %s into %s\n", argv[1], argv[2]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        if (size <= 0 || !image.save(QStringLiteral("%1/%2.png").arg(folder).arg(size))) {
            std::fprintf(stderr, "cannot write the %s pixel icon\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
