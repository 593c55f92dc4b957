#pragma once

#include "TestSupport.h"

#include "selection/PictureSelection.h"

#include <QMap>
#include <QStringList>

namespace fixtures {

// Adds a paragraph with the given filter values ("*" for the rest) and file selection, and leaves
// rsParagraph on it. Returns its Id.
inline qint32 addParagraph(const QMap<int, QString> &filters, const QString &fileSelection = {})
{
    using namespace GeneralModule;
    rsParagraph->AddNew();
    const qint32 id = rsParagraph->Fields(QStringLiteral("Id")).toInt();
    for (auto it = filters.begin(); it != filters.end(); ++it) {
        rsParagraph->Fields(QStringLiteral("Car%1").arg(it.key())) = it.value();
    }
    rsParagraph->Fields(QStringLiteral("FileSelection")) = fileSelection;
    rsParagraph->Update();
    rsParagraph->FindFirst(QStringLiteral("[Id]=%1").arg(id));
    return id;
}

// Twelve characteristic values: "-" but for the ones given.
inline QStringList values12(std::initializer_list<std::pair<int, QString>> set)
{
    QStringList v(12, QStringLiteral("-"));
    for (const auto &[i, value] : set) {
        v[i] = value;
    }
    return v;
}

inline void linkPicture(qint32 paragraphId, const QString &file)
{
    using namespace GeneralModule;
    rsLinkedImages->AddNew();
    rsLinkedImages->Fields(QStringLiteral("ParagraphId")) = paragraphId;
    rsLinkedImages->Fields(QStringLiteral("File")) = file;
    rsLinkedImages->Update();
}

} // namespace fixtures

// Keeps every text it is given and the text it showed at each repaint.
class RecordingLabel : public ProgressLabel {
public:
    void setText(const QString &text) override { text_ = text; }
    void repaint() override { repainted.append(text_); }
    const QString &text() const { return text_; }
    QStringList repainted;

private:
    QString text_;
};
