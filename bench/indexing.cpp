// Showing a 12-megapixel photograph in the indexing window against plain QImageReader decoding the same
// file straight to the size the window shows it at.
#include "Photograph.h"
#include "RatioMain.h"

#include "catalogue/PictureBox.h"
#include "catalogue/frmEditImage.h"
#include "platform/ProgramFolder.h"
#include "store/AlbumAccess.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>

namespace {

struct Setup {
    QTemporaryDir dir;
    QString photograph;
    frmEditImage *form = nullptr;

    Setup()
    {
        GeneralModule::setProgramFolder(QStringLiteral(LUMIBOOK_BUILD_DIR));
        const QString album = dir.filePath(QStringLiteral("bench.alb"));
        QFile::copy(GeneralModule::albumTemplatePath(), album);
        QFile::setPermissions(album, QFile::ReadOwner | QFile::WriteOwner);
        GeneralModule::OpenAlbum(album);
        photograph = writePhotograph(dir.filePath(QStringLiteral("IMG_0001.JPG")));
        GeneralModule::rsImage->AddNew();
        GeneralModule::rsImage->Fields(QStringLiteral("File")) = photograph;
        GeneralModule::rsImage->Update();
        form = &GeneralModule::editImageForm();
        form->resize(1280, 800);
        form->PictureFile = photograph;
        form->show();
        while (!form->imgImage->isVisible()) {
            QCoreApplication::processEvents();
        }
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

void showInIndexingWindow(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        s.form->Form_Activate();  // what the window does each time it is opened on a picture
        benchmark::DoNotOptimize(s.form->imgImage->picture().constBits());
    }
    if (!s.form->imgImage->isVisible() || !s.form->lblFileName->text().endsWith(QStringLiteral("k)"))) {
        state.SkipWithError("the picture was not shown");
    }
}

void decodeStraight(benchmark::State &state)
{
    Setup &s = setup();
    const QSize shown = s.form->imgImage->size();
    for (auto _ : state) {
        QImageReader reader(s.photograph);
        reader.setAutoTransform(true);
        reader.setScaledSize(shown);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
        if (image.size() != s.form->imgImage->picture().size()) {
            state.SkipWithError("the baseline decoded to another size");
            break;
        }
    }
}

} // namespace

BENCHMARK(showInIndexingWindow)->Name("show_12mp_jpeg/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(decodeStraight)->Name("show_12mp_jpeg/baseline")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return runWithRatios<QApplication>(argc, argv); }
